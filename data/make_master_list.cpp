// Build tool: turns a master exercise list from its text form into the
// fixed 100-entry file the program reads.
//
//   make_master_list famlist|fbmlist INPUT.txt OUTPUT.dat
//
// Exit status 0 when OUTPUT was written, 1 (with a message on stderr naming
// the line at fault) when the text is refused or a file cannot be used.
// Nothing is written unless the whole list is valid.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "store/layout.h"
#include "store/master_list.h"

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "make_master_list: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return fail("usage: make_master_list famlist|fbmlist INPUT.txt OUTPUT.dat");
  const std::string_view kind = argv[1];
  std::size_t entry_size = 0;
  if (kind == "famlist") {
    entry_size = norbix::store::aerobic_list_entry_size;
  } else if (kind == "fbmlist") {
    entry_size = norbix::store::bodybuilding_list_entry_size;
  } else {
    return fail("unknown list kind \"" + std::string(kind) + "\" (famlist or fbmlist)");
  }

  std::ifstream in(argv[2], std::ios::binary);
  if (!in) return fail(std::string("cannot read ") + argv[2]);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  const auto built = norbix::store::build_master_list(text, entry_size);
  if (!built.ok()) return fail(std::string(argv[2]) + ": " + built.error);

  std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(built.bytes.data()),
            static_cast<std::streamsize>(built.bytes.size()));
  out.close();
  if (!out) return fail(std::string("cannot write ") + argv[3]);
  return 0;
}
