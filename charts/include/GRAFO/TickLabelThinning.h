#ifndef GRAFO_TickLabelThinningH
#define GRAFO_TickLabelThinningH

#include <QFont>
#include <QPainter>

#include <qwt_scale_draw.h>

namespace GRAFO {

/*! Which major ticks of a scale are labelled: all of them where their labels keep apart (a blank
	between them along a horizontal scale, not touching along a vertical one), else every second,
	third ... one, counted from a tick at a round value, so that the labels shown keep apart at the
	scale's present length.
*/
class TickLabelThinning {
public:
	/*! Every step-th major tick is labelled, starting with the one at index first. */
	struct Choice {
		int step = 1;
		int first = 0;
	};

	/*! The thinning of the draw's major ticks for labels in the font. */
	static Choice choose(const QwtScaleDraw & draw, const QFont & font);
	/*! True when the label of the major tick at value is drawn under the choice. */
	static bool shown(const QwtScaleDraw & draw, const Choice & choice, double value);
	/*! The same for the choice made for the font. */
	static bool labelShown(const QwtScaleDraw & draw, const QFont & font, double value) {
		return shown(draw, choose(draw, font), value);
	}
};

/*! Mix-in for Qwt scale draws whose major ticks are labelled as TickLabelThinning chooses at
	each drawing (the ticks themselves are all drawn). */
template <typename Base>
class ThinnedTickLabels : public Base {
public:
	template <typename... Args>
	explicit ThinnedTickLabels(Args... args) : Base(args...) {}

	void draw(QPainter * painter, const QPalette & palette) const override {
		m_choice = TickLabelThinning::choose(*this, painter->font());
		Base::draw(painter, palette);
	}

protected:
	void drawLabel(QPainter * painter, double value) const override {
		if (TickLabelThinning::shown(*this, m_choice, value))
			Base::drawLabel(painter, value);
	}

private:
	mutable TickLabelThinning::Choice m_choice;
};

} // namespace GRAFO

#endif // GRAFO_TickLabelThinningH
