/*
 * Shows a colour as a swatch on a push button and lets the user change it in a colour dialog. A
 * click runs onClicked(), which stores the new colour, asks for a repaint and emits
 * colorChanged(); setColor() stores and repaints without the signal.
 */
#include "Panelo/ColorButton.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>
#include <qdrawutil.h>

#include "Panelo/Dialogs.h"

namespace Panelo {

ColorButton::ColorButton(QWidget * parent) :
	QPushButton(parent)
{
	connect(this, &QPushButton::clicked, this, &ColorButton::onClicked);
}

void ColorButton::setColor(const QColor & color) {
	m_color = color;
	update();
}

void ColorButton::setEnabled(bool enabled) {
	QWidget::setEnabled(enabled);
}

void ColorButton::onClicked() {
	const QColorDialog::ColorDialogOptions options = m_dontUseNativeDialog ? QColorDialog::DontUseNativeDialog
		: QColorDialog::ColorDialogOptions();
	const QColor chosen = Dialogs::getColor(m_color, this, QString(), options);
	// A cancelled dialog returns an invalid colour; like an unchanged choice it ends here without
	// a signal.
	if (!chosen.isValid() || chosen == m_color)
		return;
	m_color = chosen;
	update();
	emit colorChanged();
}

void ColorButton::paintEvent(QPaintEvent * event) {
	// The button is painted first, as it would otherwise cover the swatch.
	QPushButton::paintEvent(event);

	QStyleOptionButton option;
	option.initFrom(this);
	option.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
	option.features = isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
	option.text.clear();
	option.icon = QIcon();

	QRect r = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
	const int shift = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) / 2;
	r.adjust(shift, shift, -shift, -shift);
	// The swatch follows the face of a pressed or checked button by the style's own offsets.
	if (isChecked() || isDown()) {
		r.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
			style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
	}
	const QColor c = isEnabled() ? m_color : palette().color(backgroundRole());

	QPainter painter(this);
	qDrawShadePanel(&painter, r, palette(), true, 1, nullptr);
	if (c.isValid())
		painter.fillRect(r.adjusted(1, 1, -1, -1), QBrush(c));
}

} // namespace Panelo
