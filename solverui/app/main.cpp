// KorvinaSolverUI: runs one simulation of a project behind a progress window.

#include <clocale>

#include <QApplication>

#include <tinyxml.h>

#include "SolverUI/SolverUIProgram.h"

int main(int argc, char * argv[]) {
	TiXmlBase::SetCondenseWhiteSpace(false);
	QApplication app(argc, argv);
	// the application object takes the C library's locale from the desktop: project files are read
	// and numbers written with a decimal point whatever the language
	std::setlocale(LC_NUMERIC, "C");
	Q_INIT_RESOURCE(SolverUI);
	SolverUIProgram program;
	return program.run(argc, argv);
}
