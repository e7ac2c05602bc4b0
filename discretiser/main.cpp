// KorvinaDiscretiser: regenerates the finite-volume grid of a project file.

#include <iostream>

#include <tinyxml.h>

#include <ZEK/Console.h>

#include <CMD/DiscretiserApp.h>

int main(int argc, char * argv[]) {
	ZEK::setupConsole();
	// element texts keep their line breaks exactly
	TiXmlBase::SetCondenseWhiteSpace(false);
	return CMD::DiscretiserApp::run(argc, argv, std::cout);
}
