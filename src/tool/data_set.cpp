#include "tool/data_set.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <span>
#include <system_error>

#include "shell/data_location.h"
#include "store/monthly_files.h"

namespace norbix::tool {

namespace {

// Reads the front of `path` into `bytes` (at most bytes.size() of them).
FileFound read_front(const std::string& name, const std::filesystem::path& path,
                     std::span<std::uint8_t> bytes) {
  FileFound found;
  found.name = name;
  found.path = path;
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) {
    found.error = "it is missing";
    return found;
  }
  if (!std::filesystem::is_regular_file(status)) {
    found.error = "it is not a regular file";
    return found;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    found.error = std::string("it cannot be opened: ") + std::strerror(errno);
    return found;
  }
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) {
    found.error = "it cannot be read";
    return found;
  }
  found.present = true;
  found.size = std::filesystem::file_size(path, ec);
  if (ec) found.size = static_cast<std::uintmax_t>(in.gcount());
  return found;
}

// A master list from where norbix reads it (data_location.h).
std::filesystem::path master_list_path(const std::filesystem::path& dir,
                                       const std::filesystem::path& executable_dir,
                                       std::string_view name) {
  return norbix::master_list_path(dir, executable_dir, name, [](const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::exists(p, ec);
  });
}

}  // namespace

std::unique_ptr<DataSet> load_data_set(const std::filesystem::path& dir,
                                       const std::filesystem::path& executable_dir) {
  auto data = std::make_unique<DataSet>();
  data->dir = dir;
  data->master = read_front(std::string(kMasterFileName), dir / kMasterFileName, data->pty.bytes);
  for (std::size_t i = 0; i < kMonthlyFiles; ++i) {
    const std::string name = "f" + std::to_string(i + 1) + ".dat";
    data->monthly_files[i] = read_front(name, dir / name, data->monthly[i].bytes);
  }
  data->famlist_file =
      read_front(std::string(kAerobicListFileName),
                 master_list_path(dir, executable_dir, kAerobicListFileName), data->famlist.bytes);
  data->fbmlist_file = read_front(std::string(kBodybuildingListFileName),
                                  master_list_path(dir, executable_dir, kBodybuildingListFileName),
                                  data->fbmlist.bytes);
  return data;
}

int monthly_file_index(const store::MasterImage& pty, std::size_t k) {
  const std::optional<std::string> name = store::monthly_file_name(pty, k);
  if (!name) return -1;
  // "f1.dat" .. "f4.dat": the digit names the file.
  return (*name)[1] - '1';
}

const store::MonthlyImage* month_days(const DataSet& data, std::size_t k) {
  if (!store::monthly_file_names_valid(data.pty)) return nullptr;
  const int i = monthly_file_index(data.pty, k);
  if (i < 0 || !data.monthly_files[static_cast<std::size_t>(i)].present) return nullptr;
  return &data.monthly[static_cast<std::size_t>(i)];
}

}  // namespace norbix::tool
