#include "search/decimal_separator.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

namespace quorvix {

char DecimalSeparator = '.';

char LocaleDecimalSeparator() {
  // A private locale object: the process's global locale stays "C", so no
  // other code's number formatting changes under it.
  locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (numeric == static_cast<locale_t>(0)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
  char separator = '.';
  if (radix != nullptr && std::strlen(radix) == 1) separator = radix[0];
  freelocale(numeric);
  return separator;
}

void ReadDecimalSeparator() { DecimalSeparator = LocaleDecimalSeparator(); }

}  // namespace quorvix
