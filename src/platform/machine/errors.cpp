#include "platform/machine/errors.h"

#include <cerrno>

namespace zenqaro {

int error_code_from_errno(int err) {
  switch (err) {
    case ENOENT: return 53;
    case ENOTDIR: return 76;
    case ENOSPC: return 61;
    case EDQUOT:
    case EFBIG: return 61;
    case EBADF: return 52;
    case ELOOP: return 75;
    case EACCES:
    case EPERM:
    case EROFS: return 70;
    case EEXIST: return 58;
    case EXDEV: return 74;
    case EIO: return 57;
    case ENAMETOOLONG:
    case EINVAL: return 64;
    case EBUSY: return 55;
    case ENXIO:
    case ENODEV: return 25;
    case ETIMEDOUT: return 24;
    case EISDIR: return 75;
    case EMFILE:
    case ENFILE: return 67;
    default: return 57;
  }
}

}  // namespace zenqaro
