#include "KorStatusRow.h"

#include <algorithm>

#include <QGridLayout>
#include <QResizeEvent>

KorStatusRow::KorStatusRow(QWidget * parent) :
	QWidget(parent),
	m_layout(new QGridLayout(this))
{
	m_layout->setContentsMargins(0, 0, 0, 0);
	m_layout->setHorizontalSpacing(6);
	m_layout->setVerticalSpacing(2);
	setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}


void KorStatusRow::addField(QWidget * caption, QWidget * field, int stretch) {
	caption->setParent(this);
	field->setParent(this);
	m_fields.push_back(Field{ caption, field, stretch });
	arrange(m_twoLines);
}


int KorStatusRow::lineWidth(std::size_t from, std::size_t to, bool minimum) const {
	int width = 0;
	for (std::size_t i = from; i < to; ++i) {
		const Field & f = m_fields[i];
		const QSize caption = f.m_caption->sizeHint();
		const QSize field = minimum ? f.m_field->minimumSizeHint().expandedTo(f.m_field->minimumSize())
			: f.m_field->sizeHint();
		width += caption.width() + field.width();
	}
	const int items = 2 * static_cast<int>(to - from);
	return width + std::max(0, items - 1) * m_layout->horizontalSpacing();
}


QSize KorStatusRow::sizeHint() const {
	const QSize hint = m_layout->sizeHint();
	return QSize(lineWidth(0, m_fields.size(), false), hint.height());
}


QSize KorStatusRow::minimumSizeHint() const {
	// the wider half of two lines
	const std::size_t half = (m_fields.size() + 1) / 2;
	const int width = std::max(lineWidth(0, half, true), lineWidth(half, m_fields.size(), true));
	return QSize(width, m_layout->minimumSize().height());
}


void KorStatusRow::resizeEvent(QResizeEvent * event) {
	QWidget::resizeEvent(event);
	const bool twoLines = event->size().width() < lineWidth(0, m_fields.size(), true);
	if (twoLines != m_twoLines)
		arrange(twoLines);
}


void KorStatusRow::arrange(bool twoLines) {
	m_twoLines = twoLines;
	for (const Field & f : m_fields) {
		m_layout->removeWidget(f.m_caption);
		m_layout->removeWidget(f.m_field);
	}
	for (int c = 0; c < m_layout->columnCount(); ++c)
		m_layout->setColumnStretch(c, 0);
	const std::size_t perLine = twoLines ? (m_fields.size() + 1) / 2 : m_fields.size();
	for (std::size_t i = 0; i < m_fields.size(); ++i) {
		const int row = static_cast<int>(i / std::max<std::size_t>(1, perLine));
		const int column = 2 * static_cast<int>(i % std::max<std::size_t>(1, perLine));
		m_layout->addWidget(m_fields[i].m_caption, row, column);
		m_layout->addWidget(m_fields[i].m_field, row, column + 1);
		m_layout->setColumnStretch(column + 1, std::max(m_layout->columnStretch(column + 1), m_fields[i].m_stretch));
	}
	updateGeometry();
}
