#ifndef PLANO_AreaStyleH
#define PLANO_AreaStyleH

#include <QColor>

namespace PLANO {

/*! Look of an area assignment of one initial condition, field condition or output. */
struct AreaStyle {
	bool operator==(const AreaStyle & other) const {
		return m_color == other.m_color && m_alpha == other.m_alpha && m_brush == other.m_brush
			&& m_visible == other.m_visible;
	}
	bool operator!=(const AreaStyle & other) const { return !(*this == other); }

	QColor	m_color = QColor(Qt::yellow);
	/*! Fill opacity 0..255. */
	int		m_alpha = 120;
	/*! Qt brush style number (12: backward diagonal hatching). */
	int		m_brush = 12;
	bool	m_visible = true;
};

} // namespace PLANO

#endif // PLANO_AreaStyleH
