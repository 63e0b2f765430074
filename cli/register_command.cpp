#include "cli/register_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/exit_status.h"
#include "plan/command_line.h"
#include "plan/error_text.h"
#include "plan/exact/decimal_value.h"
#include "plan/exact/rational_text.h"
#include "plan/registers/chosen_row.h"
#include "plan/registers/register_catalog.h"
#include "plan/registers/register_decode.h"
#include "plan/registers/register_encode.h"
#include "plan/registers/register_map_file.h"
#include "plan/registers/register_settings.h"
#include "plan/registers/register_text.h"
#include "search/errors.h"
#include "search/number_text.h"

namespace quorvix::plan {
namespace {

// A pasted word list is a few hundred bytes; a megabyte is not one.
constexpr std::size_t kMaxWordText = 1 << 20;

std::string WordsText(const RegisterImage& image, RegisterFormat format) {
  switch (format) {
    case RegisterFormat::Hex: return HexLines(image);
    case RegisterFormat::CArray: return CArray(image);
    case RegisterFormat::Report: break;
  }
  return RegisterReport(image);
}

// The map of the one chip the request names.
const RegisterMap& MapOf(const std::vector<RegisterMap>& maps, const ChipSet& chips) {
  if (chips.size() != 1) throw RegisterValueError("register words are made for one chip at a time");
  const RegisterMap* map = FindRegisterMap(maps, chips.front()->name);
  if (!map) {
    std::string known;
    for (const RegisterMap& each : maps) known += (known.empty() ? "" : ", ") + each.name;
    throw RegisterValueError("no register map for " + chips.front()->name + "; there are maps for " + known);
  }
  return *map;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw RegisterWordsError(std::string("cannot read the words: ") + std::strerror(errno));
    if (got == 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > kMaxWordText) throw RegisterWordsError("the words are longer than 1048576 bytes");
  }
}

std::string RowLine(const RegisterRow& row) {
  std::string line = "row: R " + IntToStr(row.r) + ", INT " + Int128Text(row.integer);
  if (const auto& words = row.fraction) {
    line += ", FRAC " + Int128Text(words->frac) + ", MOD " + Int128Text(words->mod);
    if (words->frac2 != 0 || words->mod2 != 1) line += ", FRAC2 " + Int128Text(words->frac2) + ", MOD2 " + Int128Text(words->mod2);
  }
  if (!row.prescaler.empty()) line += ", prescaler " + row.prescaler;
  line += ", D " + IntToStr(row.output_divider);
  if (row.divided_feedback) line += ", N counts the divided output";
  if (!row.path.Plain()) line += ", reference " + row.path.Text();
  return line;
}

// Which row of the chip's plan for the decoded output the words set.
std::string PlanRowLine(const PlanRequest& request, const ChipSet& chips, const DecodedWords& decoded) {
  const auto plan = PlanOfRow(chips.front()->name, request.std_text, decoded.frequencies->output_hz,
                              decoded.row.fraction.has_value());
  if (!plan) return "plan row: none (the output has more than 15 decimal places of MHz)";
  PlanRequest asked = *plan;
  asked.decimal_separator = request.decimal_separator;
  const std::string command = ShellLine(CommandLineOf(asked));
  try {
    if (const auto number = RowNumberOf(asked, chips, decoded.row)) {
      return "plan row: " + IntToStr(*number) + " of " + command;
    }
    return "plan row: none of " + command + " sets these words (its limits leave them out)";
  } catch (const Exception& error) {
    return "plan row: " + command + " cannot plan: " + ExplainedMessage(error, request.decimal_separator);
  }
}

// Runs `body`; a register map, value or word error, or the plan's own input
// error, is reported and stops the run.
template <class Body>
int ReportingErrors(const Body& body, TerminalDiagnostics& diagnostics, char separator) {
  try {
    return body();
  } catch (const Exception& error) {
    diagnostics.Report(ExplainedMessage(error, separator));
  } catch (const RegisterMapError& error) {
    diagnostics.Report(error.what());
  } catch (const RegisterValueError& error) {
    diagnostics.Report(error.what());
  } catch (const RegisterWordsError& error) {
    diagnostics.Report(error.what());
  }
  return kExitStopped;
}

}  // namespace

int WriteRegisters(const PlanRequest& request, const RegisterOptions& registers, const ChipSet& chips,
                   std::ostream& out, TerminalDiagnostics& diagnostics) {
  return ReportingErrors([&] {
    const std::vector<RegisterMap> maps = LoadRegisterCatalog();
    const RegisterMap& map = MapOf(maps, chips);
    RegisterSettings settings;
    if (registers.settings_file) AddSettingsFile(settings, *registers.settings_file);
    RegisterSettings given;
    for (const std::string& text : registers.sets) AddSetting(given, text);
    // The command line overrides the board's file.
    for (const auto& [name, value] : given) settings[name] = value;
    const ChosenRow chosen = ChooseRow(request, chips, *registers.row);
    const RegisterImage image = EncodeRegisters(map, *chosen.chip, chosen.row, settings, chosen.reference_hz);
    if (registers.format == RegisterFormat::Report) out << RowTitle(image, chosen.description) << "\n";
    out << WordsText(image, registers.format);
    return kExitRan;
  }, diagnostics, request.decimal_separator);
}

int WriteDecoded(const PlanRequest& request, const RegisterOptions& registers, const ChipSet& chips, int stdin_fd,
                 std::ostream& out, TerminalDiagnostics& diagnostics) {
  return ReportingErrors([&] {
    const std::vector<RegisterMap> maps = LoadRegisterCatalog();
    const RegisterMap& map = MapOf(maps, chips);
    const auto decimal = ReadDecimal(request.std_text, request.decimal_separator);
    const auto reference = decimal && !decimal->negative ? RatioOf(*decimal, 6) : std::nullopt;
    if (!reference || reference->num <= 0) {
      diagnostics.Report("STD: '" + Printable(request.std_text) + "' is not a reference frequency in MHz above 0");
      return kExitUsage;
    }
    const std::string text = *registers.decode == "-" ? ReadAll(stdin_fd) : *registers.decode;
    const DecodedWords decoded = DecodeRegisters(map, *chips.front(), ReadRegisterWords(text, map), *reference);
    out << WordsText(decoded.image, registers.format);
    if (registers.format != RegisterFormat::Report) return kExitRan;
    out << "\n" << RowLine(decoded.row) << "\n";
    if (const auto& f = decoded.frequencies) {
      out << "output " << ExactMhzText(f->output_hz) << " MHz; VCO " << ExactMhzText(f->vco_hz)
          << " MHz, phase detector " << ExactMhzText(f->pd_hz) << " MHz, N " << SignificantDecimalText(f->n.num, f->n.den, 15)
          << " (" << Int128Text(f->n.num) << "/" << Int128Text(f->n.den) << "), reference " << ExactMhzText(*reference)
          << " MHz\n";
    }
    if (decoded.frequencies) out << PlanRowLine(request, chips, decoded) << "\n";
    for (const std::string& warning : decoded.warnings) out << "warning: " << warning << "\n";
    return kExitRan;
  }, diagnostics, request.decimal_separator);
}

}  // namespace quorvix::plan
