// KorvinaSolverUI: runs one simulation of a project behind a progress window.

#include <QApplication>

#include <tinyxml.h>

#include "SolverUI/SolverUIProgram.h"

int main(int argc, char * argv[]) {
	TiXmlBase::SetCondenseWhiteSpace(false);
	QApplication app(argc, argv);
	Q_INIT_RESOURCE(SolverUI);
	SolverUIProgram program;
	return program.run(argc, argv);
}
