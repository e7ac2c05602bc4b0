#ifndef Panelo_ColorButtonH
#define Panelo_ColorButtonH

#include <QColor>
#include <QPushButton>

namespace Panelo {

/*! A push button that shows a colour swatch and lets the user pick a new colour. */
class ColorButton : public QPushButton {
	Q_OBJECT
public:
	explicit ColorButton(QWidget * parent = nullptr);

	QColor color() const { return m_color; }
	/*! Shows the colour; emits nothing. */
	void setColor(const QColor & color);
	void setEnabled(bool enabled);

	bool	m_dontUseNativeDialog = true;

signals:
	/*! The user picked a different colour. */
	void colorChanged();

protected:
	void paintEvent(QPaintEvent * event) override;

private slots:
	void onClicked();

private:
	QColor	m_color = Qt::red;
};

} // namespace Panelo

#endif // Panelo_ColorButtonH
