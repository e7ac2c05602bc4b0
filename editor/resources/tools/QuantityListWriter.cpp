// Writes the base library's built-in quantity list to the file named by the one argument, so that
// the editor's resource ":/quantities.txt" is made from the same text at build time.
#include <fstream>
#include <iostream>

#include <ZEK/QuantityManager.h>

int main(int argc, char * argv[]) {
	if (argc != 2) {
		std::cerr << "Syntax: QuantityListWriter <output file>" << std::endl;
		return 1;
	}
	std::ofstream out(argv[1], std::ios::binary);
	out << ZEK::QuantityManager::builtInQuantityList();
	return out.good() ? 0 : 1;
}
