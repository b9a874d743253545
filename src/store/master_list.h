// Building a master exercise list file (famlist.dat, fbmlist.dat) from its
// readable text form, one exercise name per line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace norbix::store {

// The outcome of a build: on success `bytes` holds the whole file
// (100 entries of entry_size bytes) and `error` is empty; on failure `bytes`
// is empty and `error` says which line is wrong and why.
struct MasterListBuild {
  std::vector<std::uint8_t> bytes;
  std::string error;
  bool ok() const { return error.empty(); }
};

// Text form: one name per line; '#' starts a comment that runs to the end
// of the line; blanks around a name and blank lines are ignored; CR LF line
// ends are accepted.  Entry i (0-based, in the order of the lines) gets
// master_no i + 1, personal_no 0 and the name; the other entries are all
// zero bytes.
//
// Refused: a name of more than 24 characters, a byte that is not printable
// ASCII (the file holds CP437, and only its ASCII part reads the same in
// every encoding the text may be saved in), more than 100 names, and an
// entry_size other than 32 (aerobic) or 30 (bodybuilding).
MasterListBuild build_master_list(std::string_view text, std::size_t entry_size);

}  // namespace norbix::store
