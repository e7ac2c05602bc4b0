/*
 * Builds a dialog from an optional icon, an optional introduction and a read-only text field, and
 * sizes it by font metrics to its text and screen. The constructor creates the widgets first and
 * calls fitToText() last, because the size is derived from the hints of the finished layout.
 * installFittingHooks() wraps two hooks of Panelo::Dialogs, so that needsFitting() decides for
 * each message whether the earlier hook or this dialog shows it.
 */
#include "KorReasonDialog.h"

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>

#include <Panelo/Dialogs.h>

namespace {

/*! The widest box asked for (a line of about 80 characters), in pixels at scale 1. */
const int PREFERRED_WIDTH = 640;

// An icon value outside the four cases, NoIcon included, gives a null icon, on which the
// constructor leaves out the icon label.
QIcon iconOf(QMessageBox::Icon icon, const QStyle * style) {
	switch (icon) {
		case QMessageBox::Information :	return style->standardIcon(QStyle::SP_MessageBoxInformation);
		case QMessageBox::Warning :		return style->standardIcon(QStyle::SP_MessageBoxWarning);
		case QMessageBox::Critical :	return style->standardIcon(QStyle::SP_MessageBoxCritical);
		case QMessageBox::Question :	return style->standardIcon(QStyle::SP_MessageBoxQuestion);
		default :						return QIcon();
	}
}

} // namespace


KorReasonDialog::KorReasonDialog(QWidget * parent, const QString & title, const QString & intro,
								 const QString & text, QMessageBox::Icon icon) :
	QDialog(parent)
{
	setWindowTitle(title);
	QGridLayout * layout = new QGridLayout(this);
	const QIcon shownIcon = iconOf(icon, style());
	if (!shownIcon.isNull()) {
		QLabel * iconLabel = new QLabel(this);
		iconLabel->setObjectName("labelIcon");
		const int extent = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
		iconLabel->setPixmap(shownIcon.pixmap(extent, extent));
		iconLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
		// The icon spans the rows of introduction and text; without it column 0 has no width of
		// its own in these rows and the stretched column 1 takes the room.
		layout->addWidget(iconLabel, 0, 0, 2, 1);
	}
	m_intro = new QLabel(intro, this);
	m_intro->setObjectName("labelIntro");
	m_intro->setWordWrap(true);
	// A hidden label takes no room in the layout, so a box without an introduction starts with its
	// text.
	m_intro->setVisible(!intro.isEmpty());
	layout->addWidget(m_intro, 0, 1);
	m_text = new QPlainTextEdit(text, this);
	m_text->setObjectName("plainTextEditReason");
	m_text->setReadOnly(true);
	m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
	// Breaks between words where possible and inside a word otherwise; as the horizontal scroll
	// bar is off, the end of a long path would be out of reach without this.
	m_text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
	m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
	layout->addWidget(m_text, 1, 1);
	layout->setRowStretch(1, 1);
	layout->setColumnStretch(1, 1);
	QDialogButtonBox * buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
	connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
	layout->addWidget(buttons, 2, 0, 1, 2);
	fitToText(parent);
}


QString KorReasonDialog::intro() const {
	return m_intro->text();
}


QString KorReasonDialog::text() const {
	return m_text->toPlainText();
}


void KorReasonDialog::critical(QWidget * parent, const QString & objectName, const QString & title,
							   const QString & text)
{
	KorReasonDialog dlg(parent, title, QString(), text, QMessageBox::Critical);
	dlg.setObjectName(objectName);
	Panelo::Dialogs::exec(dlg);
}


bool KorReasonDialog::needsFitting(const QString & text) {
	const int LONGEST_WORD = 80;
	const int MOST_LINES = 25;
	const int MOST_CHARACTERS = 2000;
	if (text.size() > MOST_CHARACTERS || text.count('\n') >= MOST_LINES)
		return true;
	int word = 0;
	for (const QChar c : text) {
		// White space, line breaks included, restarts the count: a run of 80 characters passes,
		// the 81st returns true.
		word = c.isSpace() ? 0 : word + 1;
		if (word > LONGEST_WORD)
			return true;
	}
	return false;
}


void KorReasonDialog::installFittingHooks() {
	Panelo::Dialogs::Hooks & hooks = Panelo::Dialogs::hooks();
	const auto fitting = [](QMessageBox::Icon icon, const char * objectName,
							const std::function<void(QWidget *, const QString &, const QString &)> & standard)
	{
		// The earlier hook is captured by value, so the assignments below can overwrite it and the
		// wrapper still reaches it. The object name is captured as a bare pointer, which holds
		// because both calls pass string literals.
		return [icon, objectName, standard](QWidget * parent, const QString & title, const QString & text) {
			if (!needsFitting(text)) {
				standard(parent, title, text);
				return;
			}
			KorReasonDialog dlg(parent, title, QString(), text, icon);
			dlg.setObjectName(objectName);
			Panelo::Dialogs::exec(dlg);
		};
	};
	hooks.critical = fitting(QMessageBox::Critical, "CriticalReasonDialog", hooks.critical);
	hooks.information = fitting(QMessageBox::Information, "InformationReasonDialog", hooks.information);
}


void KorReasonDialog::fitToText(QWidget * parent) {
	QScreen * screen = parent != nullptr && parent->screen() != nullptr ? parent->screen()
																		: QGuiApplication::primaryScreen();
	const QSize available = screen != nullptr ? screen->availableGeometry().size() : QSize(800, 600);
	// room for the window frame, which the available area has to hold as well
	const QSize room(available.width() - 2*style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 16,
					 available.height() - 2*QFontMetrics(font()).height() - 16);
	setMaximumSize(room);
	// A room 1000 pixels wide gives min(640, 900) = 640, one of 600 pixels gives 540.
	const int width = std::min(PREFERRED_WIDTH, room.width() * 9 / 10);
	// the wrapped text's height at that width, estimated before the box is laid out; the field
	// never takes more than most of the screen and scrolls beyond that
	const QSize hint = layout()->sizeHint();
	// The difference of the two hints is what the layout needs beside the field (margins, icon
	// column). Frame, document margins and scroll bar come off as well, and at least 100 pixels
	// are left to measure with.
	const int fieldWidth = std::max(100, width - (hint.width() - m_text->sizeHint().width())
										 - 2*m_text->frameWidth() - 2*static_cast<int>(m_text->document()->documentMargin())
										 - m_text->verticalScrollBar()->sizeHint().width());
	// (the estimate wraps at a somewhat narrower field than the one laid out, so that a text that
	// fits is never cut by a line)
	const QFontMetrics metrics(m_text->font());
	// A field of 500 pixels is measured at 425. The height of 1 << 20 only keeps the rectangle
	// from limiting the wrapped text.
	const QRect textRect = metrics.boundingRect(QRect(0, 0, fieldWidth * 17 / 20, 1 << 20),
		Qt::TextWordWrap | Qt::TextWrapAnywhere, m_text->toPlainText());
	const int fieldHeight = textRect.height() + 3*metrics.lineSpacing() + 2*m_text->frameWidth()
							+ 2*static_cast<int>(m_text->document()->documentMargin());
	const int others = hint.height() - m_text->sizeHint().height();
	// With 80 pixels for the other rows, a field of 300 and a room of 1000, this gives min(380,
	// 800) = 380; a field of 2000 stops at 800 and scrolls.
	const int height = std::min(others + std::max(fieldHeight, 3*metrics.lineSpacing()), room.height() * 8 / 10);
	// The least height of 200 gives way to a room that is lower still.
	resize(width, std::max(height, std::min(200, room.height())));
}
