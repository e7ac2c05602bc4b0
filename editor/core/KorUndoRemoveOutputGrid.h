#ifndef KorUndoRemoveOutputGridH
#define KorUndoRemoveOutputGridH

#include <vector>

#include <QCoreApplication>
#include <QString>

#include <KORVINA/OutputFile.h>
#include <KORVINA/OutputGrid.h>

#include "KorUndoCommandBase.h"

/*! Removes an output grid and clears the grid references of the output files to it. */
class KorUndoRemoveOutputGrid : public KorUndoCommandBase {
	Q_DECLARE_TR_FUNCTIONS(KorUndoRemoveOutputGrid)
public:
	/*! Checks the index, asks when output files use the grid and pushes the command. */
	static void createUndoAction(unsigned int index);

	KorUndoRemoveOutputGrid(const QString & text, const std::vector<KORVINA::OutputGrid> & grids,
		const std::vector<KORVINA::OutputFile> & outputFiles);

	void undo() override;
	void redo() override;

private:
	std::vector<KORVINA::OutputGrid>	m_grids;
	std::vector<KORVINA::OutputFile>	m_outputFiles;
};

#endif // KorUndoRemoveOutputGridH
