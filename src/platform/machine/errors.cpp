/*
 * Folds the host's errno values into the smaller set of ErrorCode conditions, several of them
 * sharing one code.
 */
#include "platform/machine/errors.h"

#include <cerrno>

namespace zenqaro {

ErrorCode error_code_from_errno(int err) {
  switch (err) {
    case ENOENT: return ErrorCode::kFileNotFound;
    case ENOTDIR: return ErrorCode::kPathNotFound;
    case ENOSPC: return ErrorCode::kDiskFull;
    // A spent quota or a file past its size limit counts as a full disk, since no more can be
    // written in either case.
    case EDQUOT:
    case EFBIG: return ErrorCode::kDiskFull;
    case EBADF: return ErrorCode::kBadFileName;
    case ELOOP: return ErrorCode::kPathAccessError;
    case EACCES:
    case EPERM:
    case EROFS: return ErrorCode::kWriteProtected;
    case EEXIST: return ErrorCode::kFileAlreadyExists;
    case EXDEV: return ErrorCode::kRenameAcrossDrives;
    case EIO: return ErrorCode::kDeviceIoError;
    case ENAMETOOLONG:
    case EINVAL: return ErrorCode::kInvalidFileName;
    case EBUSY: return ErrorCode::kFileAlreadyOpen;
    case ENXIO:
    case ENODEV: return ErrorCode::kPrinterNotTurnedOn;
    case ETIMEDOUT: return ErrorCode::kDeviceTimeout;
    case EISDIR: return ErrorCode::kPathAccessError;
    case EMFILE:
    case ENFILE: return ErrorCode::kTooManyFiles;
    // Any value not listed, 0 included, becomes a device error, so there is a code for every
    // input.
    default: return ErrorCode::kDeviceIoError;
  }
}

}  // namespace zenqaro
