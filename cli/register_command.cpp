#include "cli/register_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/exit_status.h"
#include "plan/error_text.h"
#include "plan/registers/chosen_row.h"
#include "plan/registers/decoded_text.h"
#include "plan/registers/register_catalog.h"
#include "plan/registers/register_decode.h"
#include "plan/registers/register_encode.h"
#include "plan/registers/register_map_file.h"
#include "plan/registers/register_settings.h"
#include "plan/registers/register_text.h"
#include "search/errors.h"

namespace quorvix::plan {
namespace {

// A pasted word list is a few hundred bytes; a megabyte is not one.
constexpr std::size_t kMaxWordText = 1 << 20;

std::string WordsText(const RegisterImage& image, RegisterFormat format) {
  switch (format) {
    case RegisterFormat::Hex:
      return HexLines(image);
    case RegisterFormat::CArray:
      return CArray(image);
    case RegisterFormat::Report:
      break;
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
    throw RegisterValueError("no register map for " + chips.front()->name +
                             "; there are maps for " + known);
  }
  return *map;
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0)
      throw RegisterWordsError(std::string("cannot read the words: ") + std::strerror(errno));
    if (got == 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > kMaxWordText)
      throw RegisterWordsError("the words are longer than 1048576 bytes");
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

int WriteRegisters(const PlanRequest& request, const RegisterOptions& registers,
                   const ChipSet& chips, std::ostream& out, TerminalDiagnostics& diagnostics) {
  return ReportingErrors(
      [&] {
        const std::vector<RegisterMap> maps = LoadRegisterCatalog();
        const RegisterMap& map = MapOf(maps, chips);
        RegisterSettings settings;
        if (registers.settings_file) AddSettingsFile(settings, *registers.settings_file);
        RegisterSettings given;
        for (const std::string& text : registers.sets) AddSetting(given, text);
        // The command line overrides the board's file.
        for (const auto& [name, value] : given) settings[name] = value;
        const ChosenRow chosen = ChooseRow(request, chips, *registers.row);
        const RegisterImage image =
            EncodeRegisters(map, *chosen.chip, chosen.row, settings, chosen.reference_hz);
        if (registers.format == RegisterFormat::Report)
          out << RowTitle(image, chosen.description) << "\n";
        out << WordsText(image, registers.format);
        return kExitRan;
      },
      diagnostics, request.decimal_separator);
}

int WriteDecoded(const PlanRequest& request, const RegisterOptions& registers, const ChipSet& chips,
                 int stdin_fd, std::ostream& out, TerminalDiagnostics& diagnostics) {
  return ReportingErrors(
      [&] {
        const std::vector<RegisterMap> maps = LoadRegisterCatalog();
        const RegisterMap& map = MapOf(maps, chips);
        const auto reference = ReadDecodeReference(request.std_text, request.decimal_separator);
        if (!reference) {
          diagnostics.Report(BadReferenceMessage(request.std_text));
          return kExitUsage;
        }
        const std::string text = *registers.decode == "-" ? ReadAll(stdin_fd) : *registers.decode;
        const DecodedWords decoded =
            DecodeRegisters(map, *chips.front(), ReadRegisterWords(text, map), reference->hz);
        if (registers.format != RegisterFormat::Report) {
          out << WordsText(decoded.image, registers.format);
          return kExitRan;
        }
        out << DecodedReport(decoded, DecodedLines(*chips.front(), decoded, *reference));
        return kExitRan;
      },
      diagnostics, request.decimal_separator);
}

}  // namespace quorvix::plan
