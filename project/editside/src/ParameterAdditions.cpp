// Keyword-line output of parameters, as material files hold them.

#include <ZEK/Parameter.h>

#include <ostream>
#include <string>

#include "NumberText.h"

namespace ZEK {

void Parameter::writeKeywordLine(std::ostream & out, unsigned int indent, unsigned int nameWidth, bool writeName) const {
	out << std::string(indent, ' ');
	if (writeName && !name.empty()) {
		out << name;
		if (name.size() < nameWidth)
			out << std::string(nameWidth - name.size(), ' ');
		out << " = ";
	}
	// the undefined unit converts nothing; the general layout gets the digits that read back as
	// the stored value
	if ((out.flags() & std::ios_base::floatfield) == 0 && out.width() == 0)
		out << valueText(static_cast<int>(out.precision()));
	else
		writeNumber(out, IO_unit.id() == 0 ? value : get_value());
	out << ' ' << IO_unit.name() << std::endl;
}

} // namespace ZEK
