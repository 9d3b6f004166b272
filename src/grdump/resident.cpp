// The resident handler on Linux: a listening Unix-domain socket in the user's own folder, one
// thread per connection, the print-screen status byte shared by all of them.
#include "grdump/resident.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <list>
#include <mutex>
#include <set>
#include <stdexcept>
#include <chrono>
#include <thread>
#include <vector>

#include "grdump/print_screen_handler.h"

namespace zenqaro::grdump {

namespace {

constexpr int kWatchIntervalMs = 500;
constexpr int kListenBacklog = 16;

std::runtime_error failure(const std::string& what) {
  return std::runtime_error(what + ": " + std::strerror(errno));
}

// The lock that makes reading and taking the vector one step.
class RendezvousLock {
 public:
  explicit RendezvousLock(const Rendezvous& rendezvous) {
    const std::string path = rendezvous.folder + "/print-screen.lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) throw failure("cannot open " + path);
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        throw failure("cannot lock " + path);
      }
    }
  }
  ~RendezvousLock() { ::close(fd_); }
  RendezvousLock(const RendezvousLock&) = delete;
  RendezvousLock& operator=(const RendezvousLock&) = delete;

 private:
  int fd_ = -1;
};

sockaddr_un socket_address(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path)
    throw std::runtime_error("the socket name " + path + " is too long");
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

// The printer of one request, ended at its next byte when the handler stops.
class StoppablePrinter : public PrinterBios {
 public:
  StoppablePrinter(std::unique_ptr<PrinterBios> printer, const std::atomic<bool>& stopping)
      : printer_(std::move(printer)), stopping_(stopping) {}
  uint8_t print_character(uint8_t byte) override {
    if (stopping_.load() || !printer_) return printer_status::kNotResponding;
    return printer_->print_character(byte);
  }
  uint8_t drain() override {
    if (!printer_) return printer_status::kNotResponding;
    return printer_->drain();
  }
  // Closes the printer (a spooler command is waited for, within the printer's wait limit).
  uint8_t close() override {
    const uint8_t status = printer_ ? printer_->close() : printer_status::kNotResponding;
    printer_.reset();
    return status;
  }

 private:
  std::unique_ptr<PrinterBios> printer_;
  const std::atomic<bool>& stopping_;
};

}  // namespace

// ---- The held vector -----------------------------------------------------------------------

HeldVector::HeldVector(Rendezvous rendezvous, int listen_fd, dev_t device, ino_t inode)
    : rendezvous_(std::move(rendezvous)), listen_fd_(listen_fd), device_(device), inode_(inode) {}

HeldVector::~HeldVector() {
  // The vector is given back only if it is still ours: never remove another handler's socket.
  if (!handed_over_ && still_held()) ::unlink(rendezvous_.socket_path.c_str());
  ::close(listen_fd_);
}

bool HeldVector::still_held() const {
  struct stat st {};
  return ::lstat(rendezvous_.socket_path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
         st.st_dev == device_ && st.st_ino == inode_;
}

std::unique_ptr<HeldVector> take_print_screen_vector(const Rendezvous& rendezvous) {
  prepare_rendezvous_folder(rendezvous);
  const sockaddr_un address = socket_address(rendezvous.socket_path);
  RendezvousLock lock(rendezvous);
  if (read_print_screen_vector(rendezvous).address.segment != kBiosSegment) return nullptr;

  // Nobody answers there: what is left at the socket's name is a dead handler's socket.
  if (::unlink(rendezvous.socket_path.c_str()) != 0 && errno != ENOENT)
    throw failure("cannot remove the stale socket " + rendezvous.socket_path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw failure("cannot create a socket");
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const auto error = failure("cannot bind " + rendezvous.socket_path);
    ::close(fd);
    throw error;
  }
  struct stat st {};
  if (::chmod(rendezvous.socket_path.c_str(), 0600) != 0 ||
      ::lstat(rendezvous.socket_path.c_str(), &st) != 0 || ::listen(fd, kListenBacklog) != 0) {
    const auto error = failure("cannot listen at " + rendezvous.socket_path);
    ::unlink(rendezvous.socket_path.c_str());
    ::close(fd);
    throw error;
  }
  return std::make_unique<HeldVector>(rendezvous, fd, st.st_dev, st.st_ino);
}

// ---- The handler ---------------------------------------------------------------------------

struct ResidentHandler::Connection {
  std::thread thread;
  std::atomic<bool> done{false};
  int fd = -1;
};

struct ResidentHandler::Connections {
  std::mutex mutex;
  std::list<std::unique_ptr<Connection>> list;
};

ResidentHandler::ResidentHandler(std::unique_ptr<HeldVector> vector, PrinterOpener open_printer)
    : vector_(std::move(vector)),
      open_printer_(std::move(open_printer)),
      break_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      connections_(std::make_unique<Connections>()) {}

ResidentHandler::~ResidentHandler() {
  stop_connections(-1);
  if (break_fd_ >= 0) ::close(break_fd_);
}

bool ResidentHandler::serve(int stop_fd) {
  while (!stopping_.load()) {
    pollfd fds[2] = {{vector_->listen_fd(), POLLIN, 0}, {stop_fd, POLLIN, 0}};
    const int ready = ::poll(fds, 2, kWatchIntervalMs);
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) break;
    reap_finished();
    // A handler whose socket has been removed or replaced can no longer be reached.
    if (!vector_->still_held()) break;
    if (ready > 0 && (fds[0].revents & POLLIN)) accept_one();
  }
  if (stop_connections(kStopGraceMs)) return true;
  // A dump stuck in a printer that takes nothing must not keep the vector: a new grdump can be
  // installed at once.
  vector_.reset();
  return false;
}

void ResidentHandler::accept_one() {
  const int fd = ::accept4(vector_->listen_fd(), nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  // Only the user who installed the handler may reach it.
  const std::optional<uid_t> uid = peer_uid(fd);
  if (!uid || *uid != ::geteuid()) {
    ::close(fd);
    return;
  }
  std::lock_guard<std::mutex> lock(connections_->mutex);
  if (connections_->list.size() >= kMaxConnections) {
    ::close(fd);
    return;
  }
  auto connection = std::make_unique<Connection>();
  Connection* c = connection.get();
  c->fd = fd;
  c->thread = std::thread([this, c] {
    serve_connection(c->fd);
    c->done.store(true);
  });
  connections_->list.push_back(std::move(connection));
}

void ResidentHandler::serve_connection(int fd) {
  set_socket_timeouts(fd, kRequestTimeoutMs, kRequestTimeoutMs);
  auto answer = [fd](PrintScreenOutcome outcome, uint8_t printer_state) {
    send_all(fd, encode_answer(PrintScreenResult{outcome, printer_state, true}));
  };
  uint8_t magic[4];
  if (!receive_exactly(fd, magic, sizeof magic)) return;
  if (std::memcmp(magic, kVectorQuery.data(), sizeof magic) == 0) {
    send_all(fd, encode_vector_answer(kHandlerEntry, ::getpid()));
    return;
  }
  std::vector<uint8_t> frame(magic, magic + sizeof magic);
  frame.resize(kRequestHeaderSize);
  std::optional<size_t> size;
  if (receive_exactly(fd, frame.data() + sizeof magic, kRequestHeaderSize - sizeof magic))
    size = request_frame_size(frame);
  if (!size) return answer(PrintScreenOutcome::refused, 0);
  frame.resize(*size);
  if (!receive_exactly(fd, frame.data() + kRequestHeaderSize, *size - kRequestHeaderSize))
    return answer(PrintScreenOutcome::refused, 0);
  const std::optional<PrintScreenRequest> request = decode_request(frame);
  if (!request) return answer(PrintScreenOutcome::refused, 0);

  StoppablePrinter printer(open_printer_(break_fd_), stopping_);
  // The handler found at installation: the BIOS, which prints the text screen.
  const PreviousHandler bios = [&] { return bios_print_screen(*request, printer, status_); };
  const PrintScreenResult handled = handle_print_screen(*request, printer, status_, bios);
  // A spooler command that fails, or is given up on, is known only once it has been closed.
  const PrintScreenResult result = after_printer_closed(handled, printer.close());
  answer(result.outcome, result.printer_status);
}

void ResidentHandler::reap_finished() {
  std::list<std::unique_ptr<Connection>> finished;
  {
    std::lock_guard<std::mutex> lock(connections_->mutex);
    for (auto it = connections_->list.begin(); it != connections_->list.end();) {
      if ((*it)->done.load()) {
        finished.push_back(std::move(*it));
        it = connections_->list.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& c : finished) {
    c->thread.join();
    ::close(c->fd);
  }
}

bool ResidentHandler::stop_connections(int grace_ms) {
  stopping_.store(true);
  // Ends every wait on a printer: the dumps stop, and their printer commands are ended.
  const uint64_t one = 1;
  if (break_fd_ >= 0 && ::write(break_fd_, &one, sizeof one) < 0) {
    // Already readable: a stop has been asked before.
  }
  {
    std::lock_guard<std::mutex> lock(connections_->mutex);
    // Wakes threads that wait for a client's bytes; their dumps stop at the next byte.
    for (auto& c : connections_->list) ::shutdown(c->fd, SHUT_RDWR);
  }
  if (grace_ms >= 0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(grace_ms);
    auto all_done = [this] {
      std::lock_guard<std::mutex> lock(connections_->mutex);
      for (auto& c : connections_->list)
        if (!c->done.load()) return false;
      return true;
    };
    while (!all_done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  std::list<std::unique_ptr<Connection>> all;
  {
    std::lock_guard<std::mutex> lock(connections_->mutex);
    all.swap(connections_->list);
  }
  for (auto& c : all) {
    c->thread.join();
    ::close(c->fd);
  }
  return true;
}

}  // namespace zenqaro::grdump
