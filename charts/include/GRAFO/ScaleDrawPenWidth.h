#ifndef GRAFO_ScaleDrawPenWidthH
#define GRAFO_ScaleDrawPenWidthH

#include <QPainter>
#include <QPen>

namespace GRAFO {

/*! Mix-in for Qwt scale draws that keeps a real (fractional) pen width for ticks and backbone;
	Qwt's own scale draws only know integer widths. A width of 0 leaves Qwt's pen as it is.
*/
template <typename Base>
class ScaleDrawPenWidth : public Base {
public:
	template <typename... Args>
	explicit ScaleDrawPenWidth(Args... args) : Base(args...) {}

	void setPenWidthF(double width) {
		m_penWidthF = width > 0 ? width : 0.0;
		Base::setPenWidth(static_cast<int>(m_penWidthF));
	}
	double penWidthF() const { return m_penWidthF; }

protected:
	void drawTick(QPainter * painter, double value, double len) const override {
		applyWidth(painter);
		Base::drawTick(painter, value, len);
	}
	void drawBackbone(QPainter * painter) const override {
		applyWidth(painter);
		Base::drawBackbone(painter);
	}

private:
	void applyWidth(QPainter * painter) const {
		if (m_penWidthF <= 0)
			return;
		QPen pen = painter->pen();
		pen.setWidthF(m_penWidthF);
		painter->setPen(pen);
	}

	double m_penWidthF = 0.0;
};

} // namespace GRAFO

#endif // GRAFO_ScaleDrawPenWidthH
