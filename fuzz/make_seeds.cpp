// Writes the starting corpus of every fuzz target: realistic data files (the
// demo data of norbix-tool, four months up to 03/04/91) with key scripts
// that walk into each screen, and a few damaged or empty variants.
//
//   norbix_fuzz_seeds CORPUS_DIR LISTS_DIR
//
// LISTS_DIR holds famlist.dat and fbmlist.dat (the build directory).  Each
// target's seeds go to CORPUS_DIR/<target>/seed-<n>; what was there before
// is replaced.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "file_parts.h"
#include "fuzz_input.h"
#include "import_seeds.h"
#include "store/create.h"
#include "store/images.h"
#include "store/layout.h"
#include "store/monthly_files.h"
#include "targets.h"

#include "tool/demo.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using norbix::Key;
namespace keys = norbix::keys;

Bytes read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A script from keys and typed text.
class Script {
 public:
  Script& key(Key k) {
    bytes_.push_back(norbix::fuzz::byte_of_key(k));
    return *this;
  }
  Script& keys(std::initializer_list<Key> ks) {
    for (const Key k : ks) key(k);
    return *this;
  }
  Script& type(const char* text) {
    for (const char* c = text; *c != '\0'; ++c) key(static_cast<unsigned char>(*c));
    return *this;
  }
  const Bytes& bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// To the main menu: welcome, thoughts, the current drive, today's date.
Script to_menu() {
  Script s;
  s.keys({' ', ' ', keys::kEnter, keys::kEnter});
  return s;
}

struct Data {
  Bytes master;
  Bytes monthly;               // the newest month's file
  Bytes lists;                 // famlist.dat then fbmlist.dat, as the monthly part
  std::array<Bytes, 4> files;  // f1.dat .. f4.dat
  Bytes famlist;
  Bytes fbmlist;
};

Data demo_data(const std::filesystem::path& lists_dir) {
  Data d;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("norbix-seeds-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  norbix::tool::DemoOptions o;
  o.dir = dir;
  o.executable_dir = lists_dir;
  o.seed = 3;
  o.months = 4;
  o.end_date = "03/04/91";
  std::ostringstream out, err;
  if (norbix::tool::run_demo(o, out, err) == 0) {
    d.master = read_file(dir / "fty.dat");
    norbix::store::MasterImage pty;
    std::copy_n(d.master.begin(), std::min(d.master.size(), pty.bytes.size()), pty.bytes.begin());
    d.monthly = read_file(dir / norbix::store::monthly_file_name(pty, 0).value_or("f1.dat"));
    for (std::size_t i = 0; i < d.files.size(); ++i) {
      d.files[i] = read_file(dir / ("f" + std::to_string(i + 1) + ".dat"));
    }
  } else {
    std::fprintf(stderr, "norbix_fuzz_seeds: demo data failed: %s\n", err.str().c_str());
  }
  std::filesystem::remove_all(dir);
  if (d.master.empty()) {
    norbix::store::NewUser user;
    user.first_name = "ANN";
    user.last_name = "COOK";
    user.birth_date_text = "05/10/60";
    user.start_date_text = "03/01/91";
    const norbix::store::MasterImage pty = norbix::store::create_master_image(user).value();
    d.master.assign(pty.bytes.begin(), pty.bytes.end());
    d.monthly.assign(norbix::store::esize, 0);
    for (Bytes& f : d.files) f.assign(norbix::store::esize, 0);
  }
  d.famlist = read_file(lists_dir / "famlist.dat");
  d.fbmlist = read_file(lists_dir / "fbmlist.dat");
  d.lists = d.famlist;
  d.lists.insert(d.lists.end(), d.fbmlist.begin(), d.fbmlist.end());
  return d;
}

// The same master file with its monthly file names damaged.
Bytes damaged_names(Bytes master) {
  norbix::store::MasterImage pty;
  std::copy_n(master.begin(), pty.bytes.size(), pty.bytes.begin());
  const auto fields = norbix::store::master_fields(pty);
  fields.set_monthly_file_name(1, "../fty.dat");
  fields.set_monthly_file_name(2, "f1.dat");
  return Bytes(pty.bytes.begin(), pty.bytes.end());
}

// The same master file with its personal lists out of order: numbers
// reversed, one repeated, an entry emptied between numbered ones.
Bytes unsorted_lists(Bytes master) {
  norbix::store::MasterImage pty;
  std::copy_n(master.begin(), std::min(master.size(), pty.bytes.size()), pty.bytes.begin());
  for (std::size_t r = 0; r < 6; ++r) {
    norbix::store::aerobic_list(pty, r).set_personal_no(static_cast<std::uint16_t>(9 - r));
  }
  norbix::store::aerobic_list(pty, 2).set_personal_no(0);
  norbix::store::bodybuilding_list(pty, 1).set_personal_no(
      norbix::store::bodybuilding_list(pty, 0).personal_no());
  return Bytes(pty.bytes.begin(), pty.bytes.end());
}

// A file without its trailing zero bytes: every reader fills a short file
// up with zeros, so this is the same data in a smaller input (the newest
// month's file holds only its first days), which the fuzzer mutates and
// hashes faster.  The check then reports the file as short.
Bytes trimmed(Bytes file) {
  while (!file.empty() && file.back() == 0) file.pop_back();
  return file;
}

// The parts of a fast target's input: `front` (the choices, when the
// target takes them) then fty.dat and f1.dat .. f4.dat.
Bytes files_input(const Data& d, const Bytes& master, std::initializer_list<Bytes> front) {
  std::vector<Bytes> parts(front);
  parts.push_back(master);
  parts.insert(parts.end(), d.files.begin(), d.files.end());
  return norbix::fuzz::join_parts(parts);
}

void write_seeds(const std::filesystem::path& dir, const std::vector<Bytes>& seeds) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  int n = 0;
  for (const Bytes& s : seeds) {
    char name[32];
    std::snprintf(name, sizeof name, "seed-%02d", ++n);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(s.data()), static_cast<std::streamsize>(s.size()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: norbix_fuzz_seeds CORPUS_DIR LISTS_DIR\n");
    return 2;
  }
  const std::filesystem::path corpus = argv[1];
  const Data d = demo_data(argv[2]);
  using norbix::fuzz::join_input;
  const Bytes none;

  // UPDATE RECORDS / AEROBICS with two values, the statistics, and out.
  const Script aerobics =
      to_menu()
          .keys({keys::kEnter, keys::kEnter})
          .type("n30")
          .key(keys::kEnter)
          .type("2.5")
          .keys({keys::kEnter, keys::kF8, keys::kEsc, keys::kF10, keys::kEsc, keys::kEnter});
  const Script bodybuilding =
      to_menu()
          .keys({keys::kDown, keys::kEnter, keys::kEnter})
          .type("y12")
          .keys({keys::kEnter, keys::kEnter})
          .type("100")
          .keys({keys::kF8, keys::kEsc, keys::kF10, keys::kF10, keys::kEsc, keys::kEnter});
  const Script physical =
      to_menu()
          .keys({keys::kDown, keys::kDown, keys::kEnter, keys::kEnter})
          .type("n180")
          .keys({keys::kEnter, keys::kF8, keys::kEsc, keys::kF10, keys::kEsc, keys::kEnter});
  const Script analysis =
      to_menu().keys({keys::kRight, keys::kEnter, keys::kEnter, keys::kEnter, keys::kEnter,
                      keys::kEnter, keys::kEnter, keys::kF10, keys::kEsc, keys::kEsc});
  const Script setup =
      to_menu()
          .keys({keys::kRight, keys::kDown, keys::kEnter})
          .type("1")
          .keys({keys::kEnter, keys::kEnter, keys::kEnter, keys::kEnter, keys::kEnter, keys::kF10});
  const Script lists = to_menu()
                           .keys({keys::kRight, keys::kRight, keys::kEnter})
                           .type("2")
                           .keys({keys::kEnter, keys::kEnter})
                           .type("1")
                           .keys({keys::kEnter, keys::kF10})
                           .type("1")
                           .keys({keys::kEnter, keys::kEnter})
                           .type("7")
                           .keys({keys::kEnter, keys::kF10})
                           .type("3")
                           .key(keys::kEnter);
  const Script create = to_menu()
                            .keys({keys::kLeft, keys::kUp, keys::kEnter, keys::kCtrlF10})
                            .type("ann")
                            .key(keys::kEnter)
                            .type("b")
                            .key(keys::kEnter)
                            .type("cook")
                            .key(keys::kEnter)
                            .type("051060")
                            .keys({keys::kEnter, keys::kF10, keys::kCtrlF10});
  const Script exit = to_menu().keys({keys::kLeft, keys::kEnter, keys::kCtrlF10});

  std::vector<Bytes> startup;
  for (const Script* s :
       {&aerobics, &bodybuilding, &physical, &analysis, &setup, &lists, &create, &exit}) {
    startup.push_back(join_input(s->bytes(), d.master, d.monthly));
  }
  startup.push_back(join_input(exit.bytes(), damaged_names(d.master), d.monthly));
  startup.push_back(join_input(to_menu().bytes(), none, none));
  write_seeds(corpus / "startup_menu", startup);

  // The first key picks the screen: its kit code modulo 3.
  auto entry = [&](Key pick, const Script& rest) {
    Bytes keys_bytes{norbix::fuzz::byte_of_key(pick)};
    keys_bytes.insert(keys_bytes.end(), rest.bytes().begin(), rest.bytes().end());
    return join_input(keys_bytes, d.master, d.monthly);
  };
  Script entry_keys;
  entry_keys.key(keys::kEnter)
      .type("n30")
      .keys({keys::kEnter, keys::kDown, keys::kUp, keys::kF8, keys::kEsc, keys::kF4})
      .type("999")
      .keys({keys::kEnter, keys::kF10})
      .type("020191")
      .keys({keys::kEnter, keys::kEsc, keys::kEnter});
  Script roll_keys;
  roll_keys.type("050191")
      .keys({keys::kEnter, keys::kEnter})
      .type("n5")
      .keys({keys::kEnter, keys::kF10, keys::kEsc, keys::kEnter});
  write_seeds(corpus / "entry_screens",
              {entry('0', entry_keys), entry('1', entry_keys), entry('2', entry_keys),
               entry('0', roll_keys), entry('1', roll_keys), entry('2', roll_keys)});

  Script lists_keys;
  lists_keys.type("1")
      .keys({keys::kEnter, keys::kEnter})
      .type("12")
      .key(keys::kEnter)
      .type("SWIMMING")
      .keys({keys::kEnter, keys::kF10})
      .type("2")
      .keys({keys::kEnter, keys::kDown, keys::kEnter})
      .type("3")
      .keys({keys::kEnter, keys::kF10});
  write_seeds(corpus / "exercise_lists", {join_input(lists_keys.bytes(), d.master, d.lists),
                                          join_input(lists_keys.bytes(), d.master, none)});

  Script setup_keys;
  setup_keys.type("1").keys({keys::kEnter, keys::kEnter, keys::kDown, keys::kEnter, keys::kEnter,
                             keys::kEnter, keys::kEnter, keys::kEsc, keys::kF10});
  write_seeds(corpus / "chart_setup",
              {join_input(setup_keys.bytes(), d.master, none),
               join_input(setup_keys.bytes(), damaged_names(d.master), none)});

  Script choices;
  choices.keys({'1', '2', '0', '2', '5', '0', '1', '9'});
  write_seeds(corpus / "chart_data",
              {join_input(choices.bytes(), d.master, d.monthly),
               join_input(choices.bytes(), damaged_names(d.master), d.monthly),
               join_input(none, none, none)});

  write_seeds(corpus / "tool_check_export",
              {join_input(none, d.master, d.monthly),
               join_input(none, damaged_names(d.master), d.monthly), join_input(none, none, none)});

  // ---- The fast targets ----
  using norbix::fuzz::join_parts;
  const Bytes short_master(d.master.begin(),
                           d.master.begin() + static_cast<std::ptrdiff_t>(d.master.size() / 2));
  write_seeds(corpus / "master_file",
              {join_parts({d.master, d.monthly}), join_parts({damaged_names(d.master), d.monthly}),
               join_parts({short_master}), none});
  // The input's size picks a roll-over of 1, 2 or 3 months.
  Bytes longer = d.master;
  longer.push_back(0);
  Bytes longest = longer;
  longest.push_back(0);
  write_seeds(corpus / "rollover", {d.master, longer, longest, damaged_names(d.master)});
  write_seeds(corpus / "list_sort", {d.master, unsorted_lists(d.master)});
  // Choices: chart, kind (bit 0 graphics, bit 1 pie, then period or pie
  // quantity and period), -, slices + 100, scheme, today's month/day/year.
  const Bytes daily_chart = {2, 0x0C, 0, 0, 1, 0, 4, 0};
  const Bytes year_pie = {0, 0x0B, 0, 112, 2, 0, 4, 0};
  write_seeds(corpus / "chart_series", {files_input(d, d.master, {daily_chart}),
                                        files_input(d, d.master, {year_pie}), none});
  // The tool's: a choice, fty.dat, the newest month's file, the master
  // lists.  tool_check's choice picks the group of checks (0..6, one seed
  // each); tool_export's the table and the format.
  const Bytes newest = trimmed(d.monthly);
  std::vector<Bytes> check_seeds;
  for (std::uint8_t group = 0; group < 7; ++group) {
    check_seeds.push_back(join_parts({Bytes{group}, d.master, newest, d.famlist, d.fbmlist}));
  }
  check_seeds.push_back(
      join_parts({Bytes{2}, damaged_names(d.master), newest, d.famlist, d.fbmlist}));
  check_seeds.push_back(none);
  write_seeds(corpus / "tool_check", check_seeds);
  write_seeds(
      corpus / "tool_export",
      {join_parts({Bytes{1}, d.master, newest, d.famlist, d.fbmlist}),
       join_parts({Bytes{0x87}, unsorted_lists(d.master), newest, d.famlist, d.fbmlist}), none});
  // Import's readers: a byte picking CSV (0), GPX (1), TCX (2), FIT (3) or
  // gzip (4), then the file.
  auto text_seed = [](std::uint8_t kind, std::string_view text) {
    Bytes b{kind};
    b.insert(b.end(), text.begin(), text.end());
    return b;
  };
  write_seeds(
      corpus / "import_readers",
      {text_seed(0, "Date,Exercise No.,Exercise,THR (min),Distance (mi),Times,Time (min),"
                    "Intensity,Elevation (%),Calories\n"
                    "1991-03-01,2,\"CYCLING, ROAD\",73,28.1,1,104,176.7,,935\n"),
       text_seed(0, "Date,Body Weight (lb),Neck (in)\r\n1991-02-28,180,15.5\r\n"),
       text_seed(0, "Exercise No.,Date,Set 1 Reps,Set 1 Weight (lb),Set 1 Rest (min),Sets\n"
                    "4,1991-03-03,8,110,1.9,1\n"),
       text_seed(1, "<?xml version=\"1.0\"?><gpx version=\"1.1\"><trk><name>Run</name><trkseg>"
                    "<trkpt lat=\"0\" lon=\"0\"><ele>10</ele><time>2026-05-03T07:00:00Z</time>"
                    "<extensions><hr>140</hr></extensions></trkpt>"
                    "<trkpt lat=\"0.001\" lon=\"0\"><ele>14</ele><time>2026-05-03T07:00:30Z</time>"
                    "<extensions><hr>150</hr></extensions></trkpt></trkseg></trk></gpx>"),
       text_seed(2, "<TrainingCenterDatabase><Activities><Activity Sport=\"Running\">"
                    "<Id>2026-05-03T07:00:00Z</Id><Lap StartTime=\"2026-05-03T07:00:00Z\">"
                    "<TotalTimeSeconds>600</TotalTimeSeconds><DistanceMeters>2000</DistanceMeters>"
                    "<Calories>150</Calories><Track><Trackpoint><Time>2026-05-03T07:00:00Z</Time>"
                    "<AltitudeMeters>5</AltitudeMeters><DistanceMeters>0</DistanceMeters>"
                    "<HeartRateBpm><Value>135</Value></HeartRateBpm></Trackpoint></Track></Lap>"
                    "</Activity></Activities></TrainingCenterDatabase>"),
       none, norbix::fuzz::import_fit_seed(), norbix::fuzz::import_gzip_seed()});
  return 0;
}
