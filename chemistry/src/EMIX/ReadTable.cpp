#include <EMIX/ReadTable.h>

#include "../ChemistryText.h"

namespace EMIX {

bool explode_by_keyword(const std::string & text, std::vector<std::string> & entries, const std::string & keyword) {
	entries.clear();
	HALITE::detail::ClassicStream in(text);
	std::string line;
	while (std::getline(in, line)) {
		if (!line.empty() && line[0] == '#')
			continue;
		if (line.find(keyword) != std::string::npos) {
			entries.push_back(line + "\n");
			continue;
		}
		if (entries.empty())
			return false;
		entries.back() += line + "\n";
	}
	return true;
}

} // namespace EMIX
