/*
 * Reads a save file whole into memory and replaces it through a temporary file, with a size limit
 * on both ways. A write runs in a fixed order: remove the old temporary, create, write, flush,
 * close, rename, then flush the folder. Failures that matter are thrown as SaveFileError with the
 * system's reason.
 */
#include "core/save/SaveFile.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ca::save {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& file, int error) {
  throw SaveFileError(what + " " + file.string() + ": " + std::strerror(error));
}

// Closes on every path out.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// The temporary name keeps the file's folder, because rename cannot move a file between file
// systems.
std::filesystem::path Temporary(const std::filesystem::path& file) {
  std::filesystem::path temp = file;
  temp += ".tmp";
  return temp;
}

}  // namespace

void SaveFile::CheckSize(const std::filesystem::path& file, uint64_t size) {
  if (size > kMaxBytes) throw SaveFileError(file.string() + " is " + std::to_string(size) + " bytes, more than a save file can be");
}

std::vector<uint8_t> SaveFile::Read(const std::filesystem::path& file) {
  // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
  Fd f{::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY)};
  if (f.fd < 0) Fail("cannot open", file, errno);
  struct stat st {};
  if (::fstat(f.fd, &st) != 0) Fail("cannot read", file, errno);
  if (!S_ISREG(st.st_mode)) throw SaveFileError(file.string() + " is not a regular file");
  // Checked before the buffer is allocated, so a huge file costs no memory.
  CheckSize(file, static_cast<uint64_t>(st.st_size));
  std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
  size_t done = 0;
  // A read may return fewer bytes than asked, so it repeats until the size seen by fstat is
  // filled; bytes appended after that are not read.
  while (done < bytes.size()) {
    ssize_t n = ::read(f.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("cannot read", file, errno);
    if (n == 0) break;  // shrank while reading
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

void SaveFile::Write(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  CheckSize(file, bytes.size());
  std::filesystem::path temp = Temporary(file);
  // A file or link planted at the temporary name is removed, and the new one
  // made exclusively: writing through a link would overwrite its target.
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT) Fail("cannot remove", temp, errno);
  Fd f{::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
  if (f.fd < 0) Fail("cannot create", temp, errno);
  auto abandon = [&](const char* what) {
    // Saved first, since close and unlink can overwrite errno.
    int error = errno;
    ::close(f.fd);
    // Fail throws, and the destructor of f would otherwise close the same number again.
    f.fd = -1;
    ::unlink(temp.c_str());
    Fail(what, temp, error);
  };
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) abandon("cannot write");
    done += static_cast<size_t>(n);
  }
  if (::fsync(f.fd) != 0) abandon("cannot flush");
  if (::close(f.fd) != 0) {
    // After a failed close the number may already belong to another open file, so it is not closed
    // a second time. The close(-1) inside abandon merely fails, after the errno of this close was
    // saved.
    f.fd = -1;
    abandon("cannot close");
  }
  f.fd = -1;
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    int error = errno;
    ::unlink(temp.c_str());
    Fail("cannot replace", file, error);
  }
  // Makes the rename itself durable; the data is already safe, so a folder
  // that cannot be flushed is no failure.
  Fd dir{::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (dir.fd >= 0) ::fsync(dir.fd);
}

bool SaveFile::RemoveStaleTemporary(const std::filesystem::path& file) {
  return ::unlink(Temporary(file).c_str()) == 0;
}

std::filesystem::path SaveFile::MoveAside(const std::filesystem::path& file) {
  for (int n = 1; n <= 1000; ++n) {
    std::filesystem::path aside = file;
    aside += n == 1 ? ".unreadable" : ".unreadable-" + std::to_string(n);
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as a taken name; rename
    // would replace it. A name whose status cannot be read is skipped as well.
    if (std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found) continue;
    if (::rename(file.c_str(), aside.c_str()) != 0) Fail("cannot move aside", file, errno);
    return aside;
  }
  throw SaveFileError("cannot move aside " + file.string() + ": 1000 unreadable copies are already kept");
}

}  // namespace ca::save
