/*
 * Reads a data file into memory and runs LoadData over the bytes, keeping the database, the
 * outcome and the lines that entries came from. ReadCave joins the parts: MemoryPlatform feeds the
 * bytes to RecordIo, while CaveReader takes the loader's events, notes their lines in the CaveFile
 * and passes them on to a second listener if one is given. LocationLine and MotionWords answer
 * from a CaveFile so filled, and are of use only after ReadCave. ReadArgumentFile and
 * ReadWholeFile fetch the bytes from disk.
 */
#include "tools/cave_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "console/platform.h"
#include "console/record_io.h"

namespace cueva::tools {

namespace {

// Just enough of a platform for the record layer to read a file that is
// already in memory.  Nothing here ends the process: the tools' listeners
// never ask for it.
class MemoryPlatform final : public Platform {
 public:
  explicit MemoryPlatform(const std::string& bytes) : bytes_(bytes) {}

  bool StdinIsTerminal() override { return false; }
  bool StdoutIsTerminal() override { return false; }
  OpenResult OpenDataFile(const std::string&, std::string*) override {
    pos_ = 0;
    return OpenResult::kReadOnly;
  }
  bool ReopenDataFile(const std::string&) override {
    pos_ = 0;
    return true;
  }
  void CloseDataFile() override {}
  bool CanReadFile(const std::string&, std::string*) override { return true; }
  bool OpenConsole() override { return false; }
  void CloseConsole() override {}
  long Read(Source source, char* buffer, std::size_t size) override {
    if (source != Source::kDataFile) return 0;
    // pos_ never goes beyond the size, so the subtraction cannot wrap. Ten bytes read into a
    // buffer of four come as 4, 4, 2 and then 0.
    std::size_t n = std::min(size, bytes_.size() - pos_);
    std::memcpy(buffer, bytes_.data() + pos_, n);
    pos_ += n;
    return static_cast<long>(n);
  }
  void Write(Sink, std::string_view) override {}
  void Flush(Sink) override {}
  void InstallSignalHandlers() override {}
  Signal PendingSignal() override { return Signal::kNone; }
  [[noreturn]] void Exit(int) override { std::abort(); }
  [[noreturn]] void Abort() override { std::abort(); }

 private:
  const std::string& bytes_;
  std::size_t pos_ = 0;
};

// Notes where each entry came from, and passes every event on.
class CaveReader final : public LoadListener {
 public:
  CaveReader(CaveFile& cave, LoadListener* also) : cave_(cave), also_(also) {}

  void Section(int section, long line) override {
    if (also_) also_->Section(section, line);
  }
  void SectionEnd(int section, long line) override {
    if (also_) also_->SectionEnd(section, line);
  }
  void TextLine(int section, int entry, int store_line, bool continues,
                long line) override {
    // A text may run over several lines, and only the one that begins it is noted.
    if (!continues) {
      switch (section) {
        case kMessageSection:
          cave_.message_line[static_cast<std::size_t>(entry)] = line;
          break;
        case kObjectSection:
          if (entry <= 199) {
            cave_.object_line[static_cast<std::size_t>(entry)] = line;
          } else {
            // An entry from 200 up stands for two places: 205 marks 105 and 5.
            cave_.object_line[static_cast<std::size_t>(entry - 100)] = line;
            cave_.object_line[static_cast<std::size_t>(entry - 200)] = line;
          }
          break;
        case kLongSection:
          cave_.long_line[static_cast<std::size_t>(entry)] = line;
          break;
        default:
          cave_.short_line[static_cast<std::size_t>(entry)] = line;
          break;
      }
    }
    if (also_) also_->TextLine(section, entry, store_line, continues, line);
  }
  void TravelRecord(const int (&fields)[12], int first, int count, bool extends,
                    long line) override {
    auto loc = static_cast<std::size_t>(fields[0]);
    // Zero means no line yet, so a location keeps the line of its first record. Each travel entry
    // gets the line of its own record: first 10 and count 3 mark 10, 11 and 12.
    if (cave_.travel_line[loc] == 0) cave_.travel_line[loc] = line;
    for (int p = first; p < first + count; ++p) {
      cave_.entry_line[static_cast<std::size_t>(p)] = line;
    }
    if (also_) also_->TravelRecord(fields, first, count, extends, line);
  }
  void WordRecord(int place, int code, const Word& word, long line) override {
    cave_.word_line[static_cast<std::size_t>(place)] = line;
    // The end mark has a place but is not a word: met at place 51, it leaves words at 50.
    cave_.words = code == kVocabularyEnd ? place - 1 : place;
    if (also_) also_->WordRecord(place, code, word, line);
  }
  void Problem(LoadProblem problem, const std::string& what,
               long line) override {
    if (also_) also_->Problem(problem, what, line);
  }
  void ReadFailed(ReadResult failure, const InLayout& layout,
                  long line) override {
    if (also_) also_->ReadFailed(failure, layout, line);
  }

 private:
  CaveFile& cave_;
  LoadListener* also_;
};

}  // namespace

bool ReadArgumentFile(const Program& program, int argc, char** argv,
                      std::string* name, std::string* bytes, int* status) {
  Options options(program, argc, argv);
  // The options can settle the run by themselves; their output and status are then passed on and
  // no file is read.
  if (std::optional<EarlyEnd> end = options.EndEarly()) {
    std::cout << end->out;
    std::cerr << end->err;
    *status = end->status;
    return false;
  }
  *name = options.operands().empty() ? std::string(kDataFileName)
                                     : options.operands()[0];
  std::string error;
  if (!ReadWholeFile(*name, bytes, &error)) {
    std::cerr << *name << ": error: cannot be read: " << error << "\n";
    *status = kUsageStatus;
    return false;
  }
  return true;
}

bool ReadWholeFile(const std::string& name, std::string* bytes,
                   std::string* error) {
  std::error_code ec;
  // This is asked first because some systems open a directory as a stream without complaint and
  // fail only on reading.
  if (std::filesystem::is_directory(name, ec)) {
    *error = "it is a directory";
    return false;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    *error = std::strerror(errno);
    return false;
  }
  std::ostringstream all;
  // An empty file sets the fail bit on all, not on in, so it comes back as an empty string with
  // true.
  all << in.rdbuf();
  if (in.bad()) {
    *error = "read error";
    return false;
  }
  *bytes = all.str();
  return true;
}

long CaveFile::LocationLine(int loc) const {
  auto i = static_cast<std::size_t>(loc);
  long lines[] = {long_line[i], short_line[i], travel_line[i]};
  long best = 0;
  for (long l : lines) {
    // Zero stands for no line and is passed over: 120, 0 and 45 give 45, and three zeros give 0.
    if (l != 0 && (best == 0 || l < best)) best = l;
  }
  return best;
}

CaveFile ReadCave(std::string bytes, LoadListener* also) {
  CaveFile cave;
  // The bytes must be in cave before platform is made, as it keeps a reference to them and not a
  // copy.
  cave.bytes = std::move(bytes);
  MemoryPlatform platform(cave.bytes);
  RecordIo io(platform);
  CaveReader reader(cave, also);
  cave.outcome = LoadData(io, *cave.db, kDataFileName, reader);
  return cave;
}

std::string MotionWords(const CaveFile& cave, int motion) {
  const Database& db = *cave.db;
  std::string words;
  for (int i = 1; i <= cave.words; ++i) {
    // The code holds a class in its thousands and a number below: 2005 is class 2, number 5.
    if (db.vcode[i] / 1000 != kMotionClass || db.vcode[i] % 1000 != motion) {
      continue;
    }
    // A word already in the vocabulary is found at its first place.
    bool earlier = false;
    for (int j = 1; j < i && !earlier; ++j)
      earlier = db.vword[j] == db.vword[i];
    if (earlier) continue;
    std::string w(View(db.vword[i]));
    while (!w.empty() && w.back() == ' ') w.pop_back();
    if (!words.empty()) words += ' ';
    words += w;
  }
  return words;
}

std::string FirstLine(const TextStore& text, int k) {
  // Lines count from 1, so a k of zero or less, or past kTextLines, gives an empty string and is
  // not used as an index.
  if (k <= 0 || k > kTextLines) return "";
  return std::string(text.txtbuf[k].data(),
                     static_cast<std::size_t>(text.txtlen[k]));
}

}  // namespace cueva::tools
