// SPDX-License-Identifier: MIT
// The journal's files in a web page: kept in the page's lasting storage
// (console/web_page.h) under the name the program gives them, so that a game
// stays in the browser when the page is closed and resumes when it is opened
// again.  The only file to read otherwise is the cave the page fetched.  A
// page keeps no transcript.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "console/file_store.h"
#include "console/web_page.h"

namespace cueva {

namespace {

std::string Reason(web::StorageResult result) {
  return result == web::StorageResult::kFull
             ? "the browser's storage is full"
             : "the browser keeps no storage for this page";
}

class PageStore final : public Store {
 public:
  explicit PageStore(std::string name) : name_(std::move(name)) {}

  bool Truncate(std::size_t size, std::string* error) override {
    return Done(web::TruncateStorage(name_, size), error);
  }

  bool Append(std::string_view bytes, std::string* error) override {
    return Done(web::AppendStorage(name_, bytes), error);
  }

 private:
  static bool Done(web::StorageResult result, std::string* error) {
    if (result == web::StorageResult::kOk) return true;
    *error = Reason(result);
    return false;
  }

  std::string name_;
};

}  // namespace

std::unique_ptr<Store> OpenJournalFile(const std::string& path,
                                       std::string* bytes, std::string* error,
                                       const JournalFileSeam* /*seam*/) {
  if (!web::HoldsStorage(path)) {
    *error = "another game is keeping it";
    return nullptr;
  }
  web::StorageResult read = web::ReadStorage(path, bytes);
  if (read != web::StorageResult::kOk) {
    *error = Reason(read);
    return nullptr;
  }
  return std::make_unique<PageStore>(path);
}

bool CanAppendToFile(const std::string& /*path*/, std::string* error) {
  *error = "a web page keeps no transcript";
  return false;
}

std::unique_ptr<Store> OpenTranscriptFile(const std::string& /*path*/,
                                          std::string* error) {
  *error = "a web page keeps no transcript";
  return nullptr;
}

// A page has one name for each thing it keeps.
bool SameFile(const std::string& a, const std::string& b) {
  std::string kept;
  return a == b && (web::HasPageFile(a) ||
                    (web::ReadStorage(a, &kept) == web::StorageResult::kOk &&
                     !kept.empty()));
}

// A page's names are no links.
std::string FileNamed(const std::string& path) { return path; }

FileRead ReadRegularFile(const std::string& path, std::string* bytes) {
  return web::ReadPageFile(path, bytes) ? FileRead::kRead
                                        : FileRead::kCannotRead;
}

}  // namespace cueva
