#ifndef GRAFO_PlotTrackerH
#define GRAFO_PlotTrackerH

#include <QBrush>
#include <QFont>
#include <QList>
#include <QPen>
#include <QVariant>

#include <qwt_plot_picker.h>
#include <qwt_text.h>

class QwtPlotItem;

namespace GRAFO {

/*! A picker that shows, next to its position, a box listing plot items with their information
	(an optional legend icon and a text), under a header text. Subclasses choose the items
	(updateItemLayout) and their information (itemInfoAt).
*/
class PlotTracker : public QwtPlotPicker {
	Q_OBJECT
public:
	/*! One listed plot item with its information: [icon (QwtGraphic)], text (QwtText). */
	struct LayoutItem {
		const QwtPlotItem *	m_item = nullptr;
		QList<QVariant>		m_info;
	};

	explicit PlotTracker(QWidget * canvas);

	void setBorderPen(const QPen & pen) { m_borderPen = pen; }
	const QPen & borderPen() const { return m_borderPen; }
	void setBorderRadius(double radius) { m_borderRadius = radius; }
	void setBackgroundBrush(const QBrush & brush) { m_backgroundBrush = brush; }
	const QBrush & backgroundBrush() const { return m_backgroundBrush; }
	void setTitleFont(const QFont & font) { m_titleFont = font; }
	const QFont & titleFont() const { return m_titleFont; }

	/*! The listed items of the last update. */
	const QList<LayoutItem> & layoutItems() const { return m_layout; }
	/*! Rebuilds the listed items for a canvas position. */
	void updateLayout(const QPointF & pos);

	/*! The header above the items. */
	virtual QwtText headerText() const;
	/*! The information of one item at a position in its axes' coordinates; empty: not listed. */
	virtual QList<QVariant> itemInfoAt(const QwtPlotItem * item, const QPointF & pos) const;
	/*! Fills the layout for a canvas position. */
	virtual void updateItemLayout(const QPointF & pos, QList<LayoutItem> & layout) const = 0;

	void drawTracker(QPainter * painter) const override;
	/*! The box of header and items, next to the tracker position. */
	QRect trackerRect(const QFont & font) const override;

protected:
	void append(const QPoint & pos) override;
	void move(const QPoint & pos) override;

private:
	/*! Size of header and items, margins included. */
	QSize boxSize() const;

	QPen				m_borderPen;
	double				m_borderRadius = 0;
	QBrush				m_backgroundBrush;
	QFont				m_titleFont;
	QList<LayoutItem>	m_layout;
};

} // namespace GRAFO

#endif // GRAFO_PlotTrackerH
