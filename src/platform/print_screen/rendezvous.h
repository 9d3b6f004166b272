// The interrupt vector of print-screen: a per-user rendezvous (a Unix-domain socket in a folder
// only the user can enter) where a resident handler such as grdump listens, and how a client
// reaches it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/print_screen/print_screen_wire.h"

namespace zenqaro {

// Where the vector points while no resident handler holds it: the BIOS's print-screen.
inline constexpr uint16_t kBiosSegment = 0xF000;
inline constexpr FarAddress kBiosPrintScreen{kBiosSegment, 0xFF54};

// The rendezvous: a folder only this user can enter (mode 0700) and the socket in it.
struct Rendezvous {
  std::string folder;
  std::string socket_path;
};
// The rendezvous of this user: $XDG_RUNTIME_DIR/zenqaro when XDG_RUNTIME_DIR names an absolute
// folder, else /tmp/zenqaro-UID. The socket is "print-screen" in it. Computes the names only.
Rendezvous print_screen_rendezvous();
Rendezvous print_screen_rendezvous_in(const std::string& runtime_dir, uid_t uid);

// Creates the rendezvous folder with mode 0700 when it is missing, and checks that it is a real
// folder (not a link) of this user that nobody else may enter. Throws std::runtime_error with a
// clear reason otherwise.
void prepare_rendezvous_folder(const Rendezvous& rendezvous);
// True when the folder exists, is a real folder of this user and is closed to others: only then
// is a socket in it trusted.
bool rendezvous_folder_is_private(const Rendezvous& rendezvous);

// How a client reaches a handler: connects, checks that the other end runs as this user, and
// gives the connected socket (closed by the destructor). Nothing when no handler listens there
// (no socket, or a stale one that refuses the connection) or the folder is not private.
class HandlerConnection {
 public:
  static std::optional<HandlerConnection> connect_to(const Rendezvous& rendezvous);
  ~HandlerConnection();
  HandlerConnection(HandlerConnection&& other) noexcept;
  HandlerConnection& operator=(HandlerConnection&&) = delete;
  HandlerConnection(const HandlerConnection&) = delete;
  int fd() const { return fd_; }
  // Sends a frame and receives an answer of the answer's size: the send may take a few
  // seconds, the answer answer_timeout_ms. False when either fails or the handler hangs up.
  bool exchange(std::string_view frame, std::span<uint8_t> answer, int answer_timeout_ms);

 private:
  explicit HandlerConnection(int fd) : fd_(fd) {}
  int fd_;
};

// Reads the print-screen vector: the BIOS's address (and no process) while no live handler
// answers at the rendezvous, else the handler's own address and process. A handler that holds
// the socket but does not answer in time still holds the vector; it is reported at segment 0.
PrintScreenVector read_print_screen_vector(const Rendezvous& rendezvous);

// Socket helpers shared by the client and the handler: whole reads and writes that give up at
// the deadline of the socket's time-outs. False on failure or end of data.
bool send_all(int fd, std::string_view bytes);
bool receive_exactly(int fd, void* buffer, size_t size);
// Sets receive and send time-outs on a socket.
void set_socket_timeouts(int fd, int receive_ms, int send_ms);
// The user id of the process at the other end of a Unix-domain socket.
std::optional<uid_t> peer_uid(int fd);

}  // namespace zenqaro
