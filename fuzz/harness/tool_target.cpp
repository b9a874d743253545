// norbix-tool's readers over damaged files: check, and export in both
// formats.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "targets.h"
#include "tool/check.h"
#include "tool/csv_writer.h"
#include "tool/data_set.h"
#include "tool/export.h"
#include "tool/json_writer.h"

namespace norbix::fuzz {

// Writes the fuzz input out as files, loads them back as a data set, runs the check on it and,
// when a master file is present, puts each export table through both writers into memory. The
// results are dropped, and the return value is 0 whatever the check finds.
int tool_check_export(const std::uint8_t* data, std::size_t size) {
  const FuzzInput in = split_input(data, size);
  FuzzProgram fp(in);  // writes the files
  const std::unique_ptr<tool::DataSet> set = tool::load_data_set(fp.dir(), fp.dir());
  const tool::CheckResult result = tool::check_data_set(*set);
  (void)result;
  if (set->master.present()) {
    std::vector<std::string> notes;
    std::ostringstream csv_out, json_out;
    tool::CsvWriter csv(csv_out);
    tool::JsonWriter json(json_out);
    for (const std::string& name : tool::export_table_names()) {
      tool::export_table(*set, name, csv, notes);
      tool::export_table(*set, name, json, notes);
    }
    // One JSON writer takes all the tables, so it is finished once, after the last of them.
    json.finish();
  }
  return 0;
}

}  // namespace norbix::fuzz
