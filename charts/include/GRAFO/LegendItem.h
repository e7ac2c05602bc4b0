#ifndef GRAFO_LegendItemH
#define GRAFO_LegendItemH

#include <qwt_plot_legenditem.h>

namespace GRAFO {

/*! The legend inside the canvas: placed at a horizontal and a vertical pixel offset from the
	canvas edges its alignment names; centred alignments are centred. */
class LegendItem : public QwtPlotLegendItem {
public:
	LegendItem();

	void setAlignmentInCanvas(Qt::Alignment alignment);
	Qt::Alignment alignmentInCanvas() const { return m_alignment; }
	void setOffsetInCanvas(Qt::Orientations orientations, int offset);
	int offsetInCanvas(Qt::Orientation orientation) const;

	QRect geometry(const QRectF & canvasRect) const override;

private:
	Qt::Alignment	m_alignment = Qt::AlignRight | Qt::AlignTop;
	int				m_offsetX = 10;
	int				m_offsetY = 10;
};

} // namespace GRAFO

#endif // GRAFO_LegendItemH
