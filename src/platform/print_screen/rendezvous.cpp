// The rendezvous on Linux: a Unix-domain socket in a folder of the user's own.
#include "platform/print_screen/rendezvous.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace zenqaro {

namespace {

// How long a client waits to send a frame, and for the handler's answer to the vector query.
constexpr int kSendTimeoutMs = 5000;
constexpr int kVectorTimeoutMs = 2000;

// Why a folder may not hold the rendezvous; empty when it may.
std::string folder_problem(const std::string& folder) {
  struct stat st {};
  // lstat looks at the name itself, not at what a link points to, so a link to a folder fails the
  // S_ISDIR test below even when its target would pass. A missing folder is a problem too, with
  // the system's error text as the reason.
  if (::lstat(folder.c_str(), &st) != 0) return std::string(std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return "it is not a folder";
  if (st.st_uid != ::geteuid()) return "it belongs to another user";
  // The mask covers the group and other bits: mode 0750 leaves 050 and is refused, while 0700
  // leaves 0 and passes.
  if ((st.st_mode & 077) != 0) return "other users may enter it (it must have mode 0700)";
  return {};
}

// Asks the kernel who is at the other end, so the answer does not depend on anything the peer
// sends. A result of another size counts as no answer.
std::optional<ucred> peer_credentials(int fd) {
  ucred cred{};
  socklen_t length = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred)
    return std::nullopt;
  return cred;
}

}  // namespace

// ---- The folder ----------------------------------------------------------------------------

Rendezvous print_screen_rendezvous_in(const std::string& runtime_dir, uid_t uid) {
  Rendezvous r;
  // An empty or relative folder falls back to /tmp. With user id 1000, "/run/user/1000" and
  // "/run/user/1000/" both give "/run/user/1000/zenqaro", and "" gives "/tmp/zenqaro-1000". The
  // emptiness test comes first because [0] and back() need a character.
  if (!runtime_dir.empty() && runtime_dir[0] == '/')
    r.folder = runtime_dir + (runtime_dir.back() == '/' ? "" : "/") + "zenqaro";
  else
    r.folder = "/tmp/zenqaro-" + std::to_string(uid);
  r.socket_path = r.folder + "/print-screen";
  return r;
}

Rendezvous print_screen_rendezvous() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string dir = runtime ? runtime : "";
  struct stat st {};
  // A runtime folder that is not there is no runtime folder.
  if (!dir.empty() && (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) dir.clear();
  // The effective user id is the one that the folder and peer checks compare with, so the name and
  // the checks agree.
  return print_screen_rendezvous_in(dir, ::geteuid());
}

void prepare_rendezvous_folder(const Rendezvous& rendezvous) {
  // A folder that is already there is no error here. The check that follows runs on new and old
  // folders alike, so one made earlier by somebody else is still refused.
  if (::mkdir(rendezvous.folder.c_str(), 0700) != 0 && errno != EEXIST)
    throw std::runtime_error("cannot create the folder " + rendezvous.folder + ": " +
                             std::strerror(errno));
  const std::string problem = folder_problem(rendezvous.folder);
  if (!problem.empty())
    throw std::runtime_error("cannot use the folder " + rendezvous.folder + ": " + problem);
  // The name must leave room in sun_path for its closing zero byte, hence >= and not >.
  if (rendezvous.socket_path.size() >= sizeof(sockaddr_un{}.sun_path))
    throw std::runtime_error("the socket name " + rendezvous.socket_path + " is too long");
}

bool rendezvous_folder_is_private(const Rendezvous& rendezvous) {
  return folder_problem(rendezvous.folder).empty();
}

// ---- Sockets -------------------------------------------------------------------------------

bool send_all(int fd, std::string_view bytes) {
  // A send may take only part of the bytes, so the loop goes on with the rest. An empty view
  // succeeds without a call.
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a peer that has hung up into an error return; without it SIGPIPE would
    // end the process by default.
    const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    // A time-out ends up here as well. Some bytes may have been sent by then, so the stream can be
    // in the middle of a frame.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool receive_exactly(int fd, void* buffer, size_t size) {
  auto* at = static_cast<char*>(buffer);
  while (size > 0) {
    const ssize_t n = ::recv(fd, at, size, 0);
    if (n < 0 && errno == EINTR) continue;
    // Zero means that the peer closed its end, and a negative count a failure or a time-out. The
    // buffer may then be partly filled and must not be used.
    if (n <= 0) return false;
    at += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void set_socket_timeouts(int fd, int receive_ms, int send_ms) {
  // Splits milliseconds into seconds and microseconds: 2500 becomes 2 and 500000. A time-out of 0
  // would mean waiting without limit.
  timeval receive{receive_ms / 1000, (receive_ms % 1000) * 1000};
  timeval send{send_ms / 1000, (send_ms % 1000) * 1000};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &receive, sizeof receive);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &send, sizeof send);
}

std::optional<uid_t> peer_uid(int fd) {
  const auto cred = peer_credentials(fd);
  if (!cred) return std::nullopt;
  return cred->uid;
}

// ---- The connection ------------------------------------------------------------------------

std::optional<HandlerConnection> HandlerConnection::connect_to(const Rendezvous& rendezvous) {
  // A socket is trusted only in a folder that nobody else can enter.
  if (!rendezvous_folder_is_private(rendezvous)) return std::nullopt;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (rendezvous.socket_path.size() >= sizeof address.sun_path) return std::nullopt;
  // The extra byte copies the closing zero; the length test above guarantees that it fits.
  std::memcpy(address.sun_path, rendezvous.socket_path.c_str(), rendezvous.socket_path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  int rc;
  do {
    rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (rc != 0 && errno == EINTR);
  // Credentials are asked for only after a successful connect. A failed connect leaves cred empty,
  // so the single branch below closes the descriptor for a refused connection, unreadable
  // credentials and a foreign user alike.
  const auto cred = rc == 0 ? peer_credentials(fd) : std::nullopt;
  if (!cred || cred->uid != ::geteuid()) {
    ::close(fd);
    return std::nullopt;
  }
  return HandlerConnection(fd);
}

HandlerConnection::~HandlerConnection() {
  if (fd_ >= 0) ::close(fd_);
}

// The descriptor has one owner: the source is set to -1, which its destructor skips, so it is not
// closed twice.
HandlerConnection::HandlerConnection(HandlerConnection&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

bool HandlerConnection::exchange(std::string_view frame, std::span<uint8_t> answer,
                                 int answer_timeout_ms) {
  // The time-outs stay on the socket after the exchange, so later reads and writes through fd()
  // have them too.
  set_socket_timeouts(fd_, answer_timeout_ms, kSendTimeoutMs);
  return send_all(fd_, frame) && receive_exactly(fd_, answer.data(), answer.size());
}

// ---- The vector ----------------------------------------------------------------------------

PrintScreenVector read_print_screen_vector(const Rendezvous& rendezvous) {
  auto connection = HandlerConnection::connect_to(rendezvous);
  if (!connection) return PrintScreenVector{kBiosPrintScreen, 0};
  uint8_t answer[kVectorAnswerSize];
  // Stays empty when the exchange fails and when the answer cannot be decoded; both end in the
  // default vector below, not in the BIOS address.
  std::optional<PrintScreenVector> vector;
  if (connection->exchange(kVectorQuery, answer, kVectorTimeoutMs))
    vector = decode_vector_answer(std::span<const uint8_t>(answer, sizeof answer));
  // Something listens there but does not answer as a handler: it holds the vector all the same.
  return vector ? *vector : PrintScreenVector{};
}

}  // namespace zenqaro
