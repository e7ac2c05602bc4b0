#ifndef KorUndoCellDimensionH
#define KorUndoCellDimensionH

#include <vector>

#include <QString>

#include <KORVINA/Assignment.h>

#include "KorUndoCommandBase.h"

/*! Exchanges the width of one grid column, the height of one grid row and the assignment list.
	The receivers of the change read the column and row through the data pointer. */
class KorUndoCellDimension : public KorUndoCommandBase {
public:
	KorUndoCellDimension(const QString & text, double width, double height, unsigned int column, unsigned int row,
		const std::vector<KORVINA::Assignment> & assignments);

	void undo() override;
	void redo() override;

private:
	double								m_width;
	double								m_height;
	/*! Column and row lie side by side: their address is sent with the change. */
	unsigned int						m_cell[2];
	std::vector<KORVINA::Assignment>	m_assignments;
};

#endif // KorUndoCellDimensionH
