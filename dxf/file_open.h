// The one place where drawing files are opened for reading (the probes and
// the reader). Tests put a stand-in here to make the open fail as an
// unreadable file does: file permissions are no test when the tests run as
// root, since root reads any file.
#pragma once

namespace selvane {

// open(2)'s contract: a descriptor, or -1 with errno set.
using OpenFunction = int (*)(const char* path, int flags);

int OpenForReading(const char* path, int flags);

// Routes OpenForReading to `open` while it lives, then back to what it was.
class ScopedOpenFunction {
  public:
    explicit ScopedOpenFunction(OpenFunction open);
    ScopedOpenFunction(const ScopedOpenFunction&) = delete;
    ScopedOpenFunction& operator=(const ScopedOpenFunction&) = delete;
    ~ScopedOpenFunction();

  private:
    OpenFunction previous_;
};

}  // namespace selvane
