// grdump staying resident: taking the print-screen vector (the listening socket at the user's
// rendezvous) and serving the requests that reach it, each as one print-screen interrupt.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/print_screen/bios_print_screen.h"
#include "platform/print_screen/rendezvous.h"

namespace zenqaro::grdump {

// Where grdump's handler answers the vector query: any segment but the BIOS's tells a second
// run that a handler is in place.
inline constexpr FarAddress kHandlerEntry{0x1000, 0x0000};

// The vector as grdump holds it: the listening socket bound at the rendezvous. When it is let
// go, the socket is removed, unless another handler has taken its place meanwhile.
class HeldVector {
 public:
  HeldVector(Rendezvous rendezvous, int listen_fd, dev_t device, ino_t inode);
  ~HeldVector();
  HeldVector(const HeldVector&) = delete;
  HeldVector& operator=(const HeldVector&) = delete;
  int listen_fd() const { return listen_fd_; }
  // True while the socket at the rendezvous is still this one.
  bool still_held() const;
  // For the installing process once the resident one holds the vector: closing this copy
  // leaves the socket in place.
  void hand_over() { handed_over_ = true; }

 private:
  Rendezvous rendezvous_;
  int listen_fd_;
  dev_t device_;
  ino_t inode_;
  bool handed_over_ = false;
};

// Steps 2 and 3 of installing: reads the vector and, when it points into the BIOS, takes it:
// a stale socket left by a handler that died is removed and a new one bound and listening
// (mode 0600). Nothing when a live handler holds the vector. A lock file in the rendezvous
// folder makes the test and the taking one step for concurrent installations. Throws
// std::runtime_error with the reason when the rendezvous cannot be used.
std::unique_ptr<HeldVector> take_print_screen_vector(const Rendezvous& rendezvous);

// Opens the printer BIOS for one print-screen request. break_fd becomes readable when the
// handler stops: a printer that waits on it gives up at once (PrinterWaitLimit).
using PrinterOpener = std::function<std::unique_ptr<PrinterBios>(int break_fd)>;

// The resident handler: serves the connections of a held vector until told to stop or until
// its socket has been removed or replaced. Each connection is served on its own thread, so
// that a request while a dump is in progress finds the status byte busy and is answered
// "ignored, busy" at once. Connections from another user are closed unanswered; a malformed
// request is answered "refused" and the handler goes on.
class ResidentHandler {
 public:
  static constexpr int kMaxConnections = 16;
  static constexpr int kRequestTimeoutMs = 5000;
  // How long a stop waits for the dumps in progress to end.
  static constexpr int kStopGraceMs = 1000;

  ResidentHandler(std::unique_ptr<HeldVector> vector, PrinterOpener open_printer);
  ~ResidentHandler();
  ResidentHandler(const ResidentHandler&) = delete;
  ResidentHandler& operator=(const ResidentHandler&) = delete;

  // Serves until stop_fd becomes readable (a signalfd or a pipe), or the socket is gone.
  // A dump in progress at the stop is ended at its next byte, or at once when its printer keeps
  // it waiting; its printer command is ended with it. Returns false when a dump is still in
  // progress kStopGraceMs after the stop, its printer still holding it: the vector has then
  // been given back, and the process has to end without waiting for that dump (destroying the
  // handler would wait for it).
  bool serve(int stop_fd);

 private:
  struct Connection;
  void accept_one();
  void serve_connection(int fd);
  void reap_finished();
  // Ends every connection and waits for its thread: at most grace_ms (false if some are still
  // running then), or for as long as it takes when grace_ms is negative.
  bool stop_connections(int grace_ms);

  std::unique_ptr<HeldVector> vector_;
  PrinterOpener open_printer_;
  PrintScreenStatus status_;
  std::atomic<bool> stopping_{false};
  int break_fd_ = -1;  // an eventfd, readable from the stop on
  struct Connections;
  std::unique_ptr<Connections> connections_;
};

}  // namespace zenqaro::grdump
