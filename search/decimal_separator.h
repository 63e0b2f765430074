// The one-character decimal separator shared by reading and showing numbers.
#pragma once

namespace quorvix {

// Process-wide, as the user's regional settings give it; "." until read.
extern char DecimalSeparator;

// The separator of the user's numeric locale (LC_ALL, LC_NUMERIC, LANG), or
// '.' when the locale cannot be loaded or its separator is not one byte.
//   LC_NUMERIC=de_DE.UTF-8 -> ','   LANG=C -> '.'
char LocaleDecimalSeparator();

// Sets DecimalSeparator from the locale; call at start-up and whenever the
// system announces a change of settings.
void ReadDecimalSeparator();

}  // namespace quorvix
