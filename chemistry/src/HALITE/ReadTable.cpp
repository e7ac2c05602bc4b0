#include <HALITE/ReadTable.h>

#include "../ChemistryText.h"

namespace HALITE {

bool explode_entries(const std::string & text, std::vector<std::string> & entries, const std::string & keyword) {
	entries.clear();
	detail::ClassicStream in(text);
	std::string line;
	while (std::getline(in, line)) {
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

} // namespace HALITE
