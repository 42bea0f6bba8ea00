// The plain back-end: bytes in, UTF-8 lines out, for pipes, scripts and tests.
#pragma once

#include <cerrno>
#include <cstdio>
#include <string>

#include "console/console.h"

namespace cunicolaria {

// Reads and writes through a pair of byte sources the caller owns. Polling never
// finds a key and pauses do not wait.
class PlainConsole : public Console {
 public:
  // A source of input bytes: returns the next byte (0..255), or -1 at end of input.
  class Input {
   public:
    virtual ~Input() = default;
    virtual int next_byte() = 0;
  };
  // A sink for output bytes: returns false once the output can take no more.
  class Output {
   public:
    virtual ~Output() = default;
    virtual bool write(std::string_view bytes) = 0;
    virtual bool flush() { return true; }
    // After a failed write or flush: why, as an errno value (EPIPE for a closed pipe).
    virtual int error() const { return EPIPE; }
  };

  PlainConsole(Input& in, Output& out, FileStore& files) : in_(in), out_(out), files_(files) {}

  void write(std::string_view utf8) override;
  void move_to_column(int from, int to) override;
  void clear_screen() override;
  std::optional<std::string> read_line(std::size_t max_chars) override;
  std::optional<std::string> read_key() override;
  std::optional<std::string> poll_key() override { return std::nullopt; }
  void pause(int) override {}
  void flush() override;
  FileStore& files() override { return files_; }

  // True once a write failed: the session ends there.
  bool output_closed() const { return closed_; }
  // Why the write failed, as an errno value; 0 while none did. A closed pipe
  // (EPIPE) is the reader's choice, any other a fault to report.
  int output_error() const { return closed_ ? out_.error() : 0; }

 private:
  int peek();
  int take();

  Input& in_;
  Output& out_;
  FileStore& files_;
  int peeked_ = -2;  // -2: nothing peeked
  bool closed_ = false;
};

// Byte sources and sinks over C stdio streams.
class StdioInput : public PlainConsole::Input {
 public:
  explicit StdioInput(std::FILE* file) : file_(file) {}
  int next_byte() override;

 private:
  std::FILE* file_;
};

class StdioOutput : public PlainConsole::Output {
 public:
  explicit StdioOutput(std::FILE* file) : file_(file) {}
  bool write(std::string_view bytes) override;
  bool flush() override;
  int error() const override { return error_; }

 private:
  bool note_failure();  // keeps errno, returns false

  std::FILE* file_;
  int error_ = 0;
};

// In-memory ones, for tests and fuzzers.
class StringInput : public PlainConsole::Input {
 public:
  explicit StringInput(std::string bytes) : bytes_(std::move(bytes)) {}
  int next_byte() override {
    return pos_ < bytes_.size() ? static_cast<unsigned char>(bytes_[pos_++]) : -1;
  }

 private:
  std::string bytes_;
  std::size_t pos_ = 0;
};

class StringOutput : public PlainConsole::Output {
 public:
  bool write(std::string_view bytes) override {
    text.append(bytes);
    return true;
  }
  std::string text;
};

}  // namespace cunicolaria
