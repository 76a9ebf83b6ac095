// What a stopped conversion must not leave behind: temporary files in the
// output folder and a running DWG reader. Signals that end the process
// (INT, TERM, HUP, QUIT) remove both before the process dies; a converter
// killed outright leaves at most a hidden temporary file, never a copy under
// the final name, and its reader dies with it.
#pragma once

#include <sys/types.h>

#include <string>

namespace selvane::converter {

void InstallCleanupHandlers();

// A file created under a hidden temporary name in a folder. It is removed
// when the object goes away, unless Publish() moved it to its final name.
class TempFile {
  public:
    TempFile() = default;
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool Create(const std::string& folder, std::string& error);
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    void Close();

    // Gives the finished file its final name without replacing any file
    // there. exists is set when a file of that name appeared meanwhile.
    bool Publish(const std::string& finalPath, bool& exists, std::string& error);

  private:
    void Remove();

    int fd_ = -1;
    int slot_ = -1;
    std::string path_;
};

// The DWG reader process to stop if this process is stopped (0: none).
void SetChildForCleanup(pid_t pid);

}  // namespace selvane::converter
