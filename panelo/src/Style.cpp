/*
 * Holds edit field background colours as hex strings: yellowish, reddish and bluish.
 */
#include "Panelo/Style.h"

namespace Panelo {

const char * const Style::EditFieldBackground = "#f9f6c8";
const char * const Style::ErrorEditFieldBackground = "#ff7777";
const char * const Style::ReadOnlyEditFieldBackground = "#d6e9ff";

} // namespace Panelo
