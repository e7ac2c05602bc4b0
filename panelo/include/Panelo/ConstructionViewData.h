#ifndef Panelo_ConstructionViewDataH
#define Panelo_ConstructionViewDataH

#include <QColor>
#include <QString>

#include <QVector>

#include <Panelo/ConstructionLayer.h>
#include <Panelo/ConstructionMark.h>
#include <Panelo/ConstructionMarkedArea.h>

namespace Panelo {

/*! Input of a construction drawing in a report. */
struct ConstructionViewData {
	QVector<ConstructionLayer>		layers;
	/*! Side texts of the drawing. */
	QString							text1;
	QString							text2;
	/*! Bit 0 dimension chain, bit 1 layer names, bit 2 side texts. */
	int								flags = 7;
	/*! Drawing height in device pixels; 0 or less means half the width. */
	double							height = 0;
	double							scale = 1.0;
	QColor							backgroundColor = Qt::white;
	QVector<ConstructionMark>		marks;
	ConstructionMarkedArea			markedArea;
};

} // namespace Panelo

#endif // Panelo_ConstructionViewDataH
