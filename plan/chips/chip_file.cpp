#include "plan/chips/chip_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <toml++/toml.h>

#include "plan/toml_place.h"
#include "search/hertz.h"

namespace quorvix::plan {
namespace {

// Reads one chip table, naming the place of every fault.
class ChipReader {
 public:
  ChipReader(const std::string& path, const std::string& name, const toml::table& table)
      : path_(path), name_(name), table_(table) {}

  ChipProfile Read() const {
    ChipProfile chip;
    chip.name = name_;
    chip.summary = table_["summary"].value_or(std::string());
    chip.r_min = Whole("r_min", 1);
    chip.r_max = Whole("r_max", chip.r_min);
    chip.n_max = Whole("n_max", 1);
    chip.n_min = OptionalWhole("n_min", 1).value_or(1);
    if (chip.n_min > chip.n_max) Fail("n_min", "must not be above n_max");
    if (const toml::array* prescalers = table_["prescalers"].as_array()) {
      for (const toml::node& node : *prescalers) {
        const toml::table* entry = node.as_table();
        if (!entry) Fail(node, "prescalers", "each prescaler is a table {name, n_min}");
        Prescaler prescaler;
        prescaler.name = (*entry)["name"].value_or(std::string());
        const auto n_min = (*entry)["n_min"].value<std::int64_t>();
        if (prescaler.name.empty() || !n_min || *n_min < 1) {
          Fail(node, "prescalers", "each prescaler needs a name and an n_min of at least 1");
        }
        prescaler.n_min = *n_min;
        if ((*entry)["vco_max_mhz"]) prescaler.vco_max_hz = Hertz(*entry, "vco_max_mhz", node);
        chip.prescalers.push_back(prescaler);
      }
    }
    chip.pd_max_hz = Hertz(table_, "pd_max_mhz", table_);
    if (table_["pd_min_mhz"]) chip.pd_min_hz = Hertz(table_, "pd_min_mhz", table_);
    chip.vco_min_hz = Hertz(table_, "vco_min_mhz", table_);
    chip.vco_max_hz = Hertz(table_, "vco_max_mhz", table_);
    if (chip.vco_min_hz > chip.vco_max_hz) Fail("vco_min_mhz", "must not be above vco_max_mhz");
    if (chip.pd_min_hz && *chip.pd_min_hz > chip.pd_max_hz) {
      Fail("pd_min_mhz", "must not be above pd_max_mhz");
    }
    chip.internal_vco = table_["internal_vco"].value_or(true);
    if (const toml::array* dividers = table_["output_dividers"].as_array()) {
      chip.output_dividers.clear();
      for (const toml::node& node : *dividers) {
        const auto divider = node.value<std::int64_t>();
        if (!divider || *divider < 1) Fail(node, "output_dividers", "dividers are whole numbers >= 1");
        chip.output_dividers.push_back(*divider);
      }
      if (chip.output_dividers.empty()) Fail("output_dividers", "must not be empty");
    }
    const std::string feedback = table_["feedback"].value_or(std::string("vco"));
    if (feedback == "vco") {
      chip.feedback = Feedback::Vco;
    } else if (feedback == "divided") {
      chip.feedback = Feedback::Divided;
    } else if (feedback == "selectable") {
      chip.feedback = Feedback::Selectable;
    } else {
      Fail("feedback", "is \"vco\", \"divided\" or \"selectable\"");
    }
    chip.feedback_divider_max = OptionalWhole("feedback_divider_max", 1);
    if (const auto fom = table_["fom_dbc_hz"].value<double>()) chip.fom_dbc_hz = *fom;
    return chip;
  }

 private:
  [[noreturn]] void Fail(const toml::node& node, const std::string& key,
                         const std::string& problem) const {
    throw ChipFileError(TomlPlace(path_, node.source()) + ": " + name_ + ": " + key + " " + problem);
  }
  [[noreturn]] void Fail(const std::string& key, const std::string& problem) const {
    const toml::node* node = table_.get(key);
    Fail(node ? *node : static_cast<const toml::node&>(table_), key, problem);
  }

  std::int64_t Whole(const std::string& key, std::int64_t min) const {
    const auto value = OptionalWhole(key, min);
    if (!value) Fail(table_, key, "is missing");
    return *value;
  }
  std::optional<std::int64_t> OptionalWhole(const std::string& key, std::int64_t min) const {
    const toml::node* node = table_.get(key);
    if (!node) return std::nullopt;
    const auto value = node->value<std::int64_t>();
    if (!value || node->is_floating_point()) Fail(key, "must be a whole number");
    if (*value < min) Fail(key, "(" + std::to_string(*value) + ") must be at least " + std::to_string(min));
    return value;
  }
  // A positive frequency in MHz as whole hertz, read from its decimal
  // text: the shortest text that reads back as the parsed double, which
  // is the figure as written for any figure of up to 15 digits.
  std::int64_t Hertz(const toml::table& table, const std::string& key,
                     const toml::node& context) const {
    const toml::node* node = table.get(key);
    if (!node) Fail(context, key, "is missing");
    const auto mhz = node->value<double>();
    if (!mhz || !std::isfinite(*mhz)) Fail(*node, key, "must be a number of MHz");
    if (!(*mhz > 0) || *mhz > 1e12) Fail(*node, key, "must be above 0 MHz");
    char text[32];
    const auto written = std::to_chars(std::begin(text), std::end(text), *mhz);
    const auto hz = MegahertzTextToHz(std::string_view(text, static_cast<std::size_t>(written.ptr - text)), '.');
    if (!hz) Fail(*node, key, "must be a number of MHz");
    return *hz;
  }

  const std::string& path_;
  const std::string& name_;
  const toml::table& table_;
};

}  // namespace

std::vector<ChipProfile> LoadChipProfiles(const std::string& path) {
  toml::table file;
  try {
    file = toml::parse_file(path);
  } catch (const toml::parse_error& error) {
    throw ChipFileError(TomlPlace(path, error.source()) + ": " + std::string(error.description()));
  }
  const toml::table* chips = file["chips"].as_table();
  if (!chips) throw ChipFileError(path + ": no [chips.NAME] tables");
  std::vector<ChipProfile> profiles;
  for (const auto& [key, node] : *chips) {
    const std::string name(key.str());
    const toml::table* table = node.as_table();
    if (!table) throw ChipFileError(path + ": chips." + name + " is not a table");
    profiles.push_back(ChipReader(path, name, *table).Read());
  }
  return profiles;
}

const ChipProfile* FindChip(const std::vector<ChipProfile>& chips, const std::string& name) {
  const auto same = [&](const ChipProfile& chip) {
    return std::equal(chip.name.begin(), chip.name.end(), name.begin(), name.end(),
                      [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) ==
                                                  std::toupper(static_cast<unsigned char>(b)); });
  };
  const auto found = std::find_if(chips.begin(), chips.end(), same);
  return found == chips.end() ? nullptr : &*found;
}

}  // namespace quorvix::plan
