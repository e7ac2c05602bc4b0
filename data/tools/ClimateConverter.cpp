// Converts a weather file that the climate loader reads (epw, wac, dat, c6b) into the binary
// climate file of the climate database. Used by the build for the starter climate.
//   KorvinaClimateConverter <input> <output.c6b> [country]

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include <ZEK/Exception.h>
#include <ZEK/Path.h>

#include <WTX/ClimateDataLoader.h>

int main(int argc, char * argv[]) {
	if (argc < 3 || argc > 4) {
		std::cerr << "Usage: KorvinaClimateConverter <input> <output.c6b> [country]\n";
		return 2;
	}
	// the output written over the input would lose the data it is made from
	{
		namespace fs = std::filesystem;
		std::error_code ec;
		const fs::path input = fs::u8path(argv[1]);
		const fs::path output = fs::u8path(argv[2]);
		const bool same = fs::exists(output, ec) ? fs::equivalent(input, output, ec)
			: fs::weakly_canonical(input, ec) == fs::weakly_canonical(output, ec);
		if (same) {
			std::cerr << "The output file '" << argv[2] << "' is the input file '" << argv[1] << "'.\n"
					  << "Cannot convert '" << argv[1] << "' into '" << argv[2] << "'.\n";
			return 1;
		}
	}
	try {
		WTX::ClimateDataLoader loader;
		loader.readClimateData(ZEK::Path(argv[1]), false);
		if (argc == 4)
			loader.m_country = argv[3];
		loader.writeClimateDataZEK(argv[2]);
	}
	catch (ZEK::Exception & ex) {
		// the cause first (a full disk, a write-protected file), then what it stopped
		for (const ZEK::Exception::MessageEntry & entry : ex.messageStack())
			std::cerr << entry.m_message << "\n";
		std::cerr << "Cannot convert '" << argv[1] << "' into '" << argv[2] << "'.\n";
		return 1;
	}
	catch (std::exception & ex) {
		std::cerr << ex.what() << "\nCannot convert '" << argv[1] << "' into '" << argv[2] << "'.\n";
		return 1;
	}
	return 0;
}
