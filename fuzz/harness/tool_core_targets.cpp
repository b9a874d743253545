// The fast targets of norbix-tool: check, and export of one table, over
// files held in memory (tool::fill_data_set), cut apart as file_parts.h
// says.
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "file_parts.h"
#include "store/images.h"
#include "targets.h"
#include "tool/check.h"
#include "tool/csv_writer.h"
#include "tool/data_set.h"
#include "tool/export.h"
#include "tool/json_writer.h"

namespace norbix::fuzz {

namespace {

// The data set of parts first .. first + 3: fty.dat, the file of the
// newest month (under the name fty.dat gives it, f1.dat when that name is
// damaged), famlist.dat and fbmlist.dat; the other monthly files are
// missing.  One monthly file keeps the input small and the run short; the
// check and export of a month are the same for each of the four.
tool::DataSet& data_set_from(const std::vector<Part>& parts, std::size_t first) {
  static const auto data = std::make_unique<tool::DataSet>();
  static store::MasterImage pty;
  pty.bytes.fill(0);
  if (parts[first]) {
    std::copy_n(parts[first]->begin(), std::min(parts[first]->size(), pty.bytes.size()),
                pty.bytes.begin());
  }
  const int newest = std::max(tool::monthly_file_index(pty, 0), 0);
  tool::FileBytes files;
  files.master = parts[first];
  files.monthly[static_cast<std::size_t>(newest)] = parts[first + 1];
  files.famlist = parts[first + 2];
  files.fbmlist = parts[first + 3];
  tool::fill_data_set(*data, files);
  return *data;
}

}  // namespace

int tool_check(const std::uint8_t* data, std::size_t size) {
  // Part 0 picks the group of checks; parts 1..4 are the files.
  const std::vector<Part> parts = split_parts(data, size, 5);
  const auto part = static_cast<tool::CheckPart>(part_byte(parts[0], 0) %
                                                 static_cast<int>(tool::CheckPart::kAll));
  const tool::CheckResult result = tool::check_data_set(data_set_from(parts, 1), part);
  require(result.sound() == result.sentences.empty(), "sound exactly when nothing is told");
  require(result.problems >= static_cast<int>(result.sentences.size()) / 2,
          "every sentence tells a problem or counts more");
  return 0;
}

int tool_export(const std::uint8_t* data, std::size_t size) {
  // Part 0 picks the table and the format; parts 1..4 are the files.
  const std::vector<Part> parts = split_parts(data, size, 5);
  const tool::DataSet& set = data_set_from(parts, 1);
  if (!set.master.present()) return 0;  // export refuses to start without it
  const std::vector<std::string>& names = tool::export_table_names();
  const std::uint8_t pick = part_byte(parts[0], 0);
  std::ostringstream out;
  tool::CsvWriter csv(out);
  tool::JsonWriter json(out);
  tool::TableSink& writer = (pick & 0x80) != 0 ? static_cast<tool::TableSink&>(json) : csv;
  // Between export and the writer: every row as wide as its table's head.
  class Widths : public tool::TableSink {
   public:
    explicit Widths(tool::TableSink& next) : next_(next) {}
    void begin(const tool::TableHead& head) override {
      columns_ = head.columns.size();
      next_.begin(head);
    }
    void row(const tool::Row& row) override {
      require(row.size() == columns_, "rows as wide as the columns");
      next_.row(row);
    }
    void end() override { next_.end(); }

   private:
    tool::TableSink& next_;
    std::size_t columns_ = 0;
  } widths(writer);
  std::vector<std::string> notes;
  tool::export_table(set, names[pick % names.size()], widths, notes);
  if ((pick & 0x80) != 0) json.finish();
  return 0;
}

}  // namespace norbix::fuzz
