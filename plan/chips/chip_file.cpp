#include "plan/chips/chip_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iterator>
#include <toml++/toml.h>

#include "plan/design/phase_noise.h"
#include "plan/error_text.h"
#include "plan/toml_place.h"
#include "plan/toml_text.h"
#include "search/hertz.h"

namespace quorvix::plan {
namespace {

const std::vector<std::string_view> kChipKeys = {
    "summary", "r_min", "r_max", "n_min", "n_max", "prescalers", "pd_max_mhz", "pd_min_mhz",
    "vco_min_mhz", "vco_max_mhz", "internal_vco", "output_dividers", "feedback",
    "feedback_divider_max", "fom_dbc_hz"};
const std::vector<std::string_view> kPrescalerKeys = {"name", "n_min", "vco_above_mhz", "vco_max_mhz"};

// Reads one chip table, naming the place of every fault.
class ChipReader {
 public:
  ChipReader(const std::string& path, const std::string& name, const toml::table& table)
      : path_(path), name_(name), table_(table) {}

  ChipProfile Read() const {
    CheckKeys(table_, kChipKeys, "");
    ChipProfile chip;
    chip.name = name_;
    chip.summary = OptionalText(table_, "summary").value_or("");
    chip.r_min = Whole("r_min", 1);
    chip.r_max = Whole("r_max", chip.r_min);
    chip.n_max = Whole("n_max", 1);
    chip.n_min = OptionalWhole("n_min", 1).value_or(1);
    if (chip.n_min > chip.n_max) Fail("n_min", "must not be above n_max");
    if (const toml::array* prescalers = table_["prescalers"].as_array()) {
      for (const toml::node& node : *prescalers) {
        const toml::table* entry = node.as_table();
        if (!entry) Fail(node, "prescalers", "each prescaler is a table {name, n_min}");
        CheckKeys(*entry, kPrescalerKeys, "prescalers.");
        Prescaler prescaler;
        prescaler.name = OptionalText(*entry, "name").value_or("");
        const toml::node* n_min_node = entry->get("n_min");
        const auto n_min = n_min_node && n_min_node->is_integer() ? n_min_node->value<std::int64_t>()
                                                                 : std::nullopt;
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
    if (const toml::node* node = table_.get("internal_vco")) {
      if (!node->is_boolean()) Fail(*node, "internal_vco", "must be true or false");
      chip.internal_vco = node->as_boolean()->get();
    }
    if (const toml::array* dividers = table_["output_dividers"].as_array()) {
      chip.output_dividers.clear();
      for (const toml::node& node : *dividers) {
        const auto divider = node.is_integer() ? node.value<std::int64_t>() : std::nullopt;
        if (!divider || *divider < 1) Fail(node, "output_dividers", "dividers are whole numbers >= 1");
        if (std::find(chip.output_dividers.begin(), chip.output_dividers.end(), *divider) !=
            chip.output_dividers.end()) {
          Fail(node, "output_dividers", "names " + std::to_string(*divider) + " twice");
        }
        chip.output_dividers.push_back(*divider);
      }
      if (chip.output_dividers.empty()) Fail("output_dividers", "must not be empty");
    }
    const std::string feedback = OptionalText(table_, "feedback").value_or("vco");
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
    if (const toml::node* node = table_.get("fom_dbc_hz")) {
      const auto fom = node->is_number() ? node->value<double>() : std::nullopt;
      if (!fom || !(*fom >= kFomMinDbcHz && *fom <= kFomMaxDbcHz)) {
        Fail(*node, "fom_dbc_hz", "must be a number of dBc/Hz from " + std::to_string(static_cast<int>(kFomMinDbcHz)) +
                                      " to " + std::to_string(static_cast<int>(kFomMaxDbcHz)));
      }
      chip.fom_dbc_hz = *fom;
    }
    return chip;
  }

 private:
  [[noreturn]] void Fail(const toml::node& node, const std::string& key,
                         const std::string& problem) const {
    throw ChipFileError(Printable(TomlPlace(path_, node.source()) + ": " + name_ + ": " + key) + " " +
                        problem);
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
    const auto value = node->is_integer() ? node->value<std::int64_t>() : std::nullopt;
    if (!value) Fail(key, "must be a whole number");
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
    const auto mhz = node->is_number() ? node->value<double>() : std::nullopt;
    if (!mhz || !std::isfinite(*mhz)) Fail(*node, key, "must be a number of MHz");
    if (!(*mhz > 0) || *mhz > 1e12) Fail(*node, key, "must be above 0 MHz");
    char text[32];
    const auto written = std::to_chars(std::begin(text), std::end(text), *mhz);
    const auto hz = MegahertzTextToHz(std::string_view(text, static_cast<std::size_t>(written.ptr - text)), '.');
    // Every limit is used in whole hertz: one that rounds to 0 Hz would
    // divide by zero.
    if (!hz || *hz < 1) Fail(*node, key, "must be at least 0.000001 MHz (1 Hz)");
    return *hz;
  }

  // A text key, when present: anything but a string is an error.
  std::optional<std::string> OptionalText(const toml::table& table, const std::string& key) const {
    const toml::node* node = table.get(key);
    if (!node) return std::nullopt;
    if (!node->is_string()) Fail(*node, key, "must be a string");
    return node->value<std::string>();
  }

  // Only known keys, and the *_source texts that document them.
  void CheckKeys(const toml::table& table, const std::vector<std::string_view>& known,
                 const std::string& prefix) const {
    for (const auto& [key, node] : table) {
      const std::string_view name = key.str();
      const bool source = name.size() > 7 && name.substr(name.size() - 7) == "_source";
      if (source && !node.is_string()) Fail(node, prefix + std::string(name), "must be a string");
      if (!source && std::find(known.begin(), known.end(), name) == known.end()) {
        Fail(node, prefix + std::string(name), "is not a key of a chip profile");
      }
    }
  }

  const std::string& path_;
  const std::string& name_;
  const toml::table& table_;
};

}  // namespace

std::vector<ChipProfile> LoadChipProfiles(const std::string& path) {
  std::string text;
  try {
    text = ReadTomlFile(path);
  } catch (const TomlFileError& error) {
    throw ChipFileError(error.what());
  }
  return ReadChipProfiles(text, path);
}

std::vector<ChipProfile> ReadChipProfiles(std::string_view text, const std::string& path) {
  toml::table file;
  try {
    file = ParseToml(text, path);
  } catch (const TomlFileError& error) {
    throw ChipFileError(error.what());
  }
  const toml::table* chips = file["chips"].as_table();
  if (!chips) throw ChipFileError(Printable(path) + ": no [chips.NAME] tables");
  std::vector<ChipProfile> profiles;
  for (const auto& [key, node] : *chips) {
    const std::string name(key.str());
    const toml::table* table = node.as_table();
    if (!table) throw ChipFileError(Printable(path + ": chips." + name) + " is not a table");
    if (const ChipProfile* same = FindChip(profiles, name)) {
      throw ChipFileError(Printable(TomlPlace(path, node.source()) + ": chips." + name) +
                          " is the same name as " + Printable(same->name) + " (names are compared without case)");
    }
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

namespace {

// Letters to insert, delete or change to turn one name into the other,
// without case.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const bool same = std::toupper(static_cast<unsigned char>(a[i - 1])) ==
                        std::toupper(static_cast<unsigned char>(b[j - 1]));
      const std::size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = row[j];
      row[j] = next;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string UnknownChipMessage(const std::vector<ChipProfile>& chips, const std::string& name) {
  constexpr std::size_t kAllNamesUpTo = 40;
  constexpr std::size_t kClosest = 5;
  const std::string head = "no chip profile '" + Printable(name) + "'; ";
  std::vector<const ChipProfile*> shown;
  for (const ChipProfile& chip : chips) shown.push_back(&chip);
  std::string line = head + "there are: ";
  if (chips.size() > kAllNamesUpTo) {
    // The name is a short text: the distances are cheap even for many profiles.
    std::vector<std::pair<std::size_t, const ChipProfile*>> ranked;
    for (const ChipProfile& chip : chips) {
      ranked.push_back({EditDistance(std::string_view(name).substr(0, 64),
                                     std::string_view(chip.name).substr(0, 64)),
                        &chip});
    }
    std::partial_sort(ranked.begin(), ranked.begin() + kClosest, ranked.end(),
                      [](const auto& a, const auto& b) {
                        // Ties in the catalogue's order, so the answer never varies.
                        return a.first != b.first ? a.first < b.first : a.second < b.second;
                      });
    shown.clear();
    for (std::size_t i = 0; i < kClosest; ++i) shown.push_back(ranked[i].second);
    line = head + "the closest of " + std::to_string(chips.size()) + " are: ";
  }
  for (std::size_t i = 0; i < shown.size(); ++i) line += (i == 0 ? "" : ", ") + Printable(shown[i]->name);
  return line;
}

}  // namespace quorvix::plan
