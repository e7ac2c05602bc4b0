#include "Panelo/ScreenFit.h"

#include <algorithm>

#include <QCheckBox>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QMimeData>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QWindow>

namespace Panelo {

namespace {

/*! A scroll area whose size hint is its content's (a plain one caps it at a few dozen lines). */
class ContentSizedScrollArea : public QScrollArea {
public:
	explicit ContentSizedScrollArea(QWidget * parent) : QScrollArea(parent) {}

	QSize sizeHint() const override {
		const int frame = 2 * frameWidth();
		if (widget() == nullptr)
			return QScrollArea::sizeHint();
		// room for a vertical scroll bar, so that a lower area does not need a horizontal one too
		const int bar = verticalScrollBar()->sizeHint().width();
		return widget()->sizeHint() + QSize(frame + bar, frame);
	}

	QSize minimumSizeHint() const override {
		// as narrow as a third of the content (with its scroll bar), as low as a few lines
		const QSize content = widget() != nullptr ? widget()->minimumSizeHint() : QSize();
		const int lines = 6 * fontMetrics().height();
		const int bar = verticalScrollBar()->sizeHint().width();
		return QSize(std::max(content.width() / 3, 8 * fontMetrics().height()) + bar, std::min(content.height(), lines));
	}
};

/*! The texts of a message box in its scroll area: as narrow as the area lets it be (its wrapping labels
	ask for the width of many characters, which would run their lines under the scroll bar and past the box
	on a narrow screen), as high as its texts need at that width. */
class TextColumn : public QWidget {
public:
	TextColumn() = default;

	QSize minimumSizeHint() const override {
		const QSize content = QWidget::minimumSizeHint();
		return QSize(std::min(content.width(), 8 * fontMetrics().height()), content.height());
	}
};

const char * const MINIMUM_WIDTH_PROPERTY = "Panelo_screenFitMinimumWidth";

/*! Lets the labels of the texts in the scroll area be as narrow as the area (the box's labels ask for the
	width of many characters at least, and their lines would run under the scroll bar and past the box on a
	narrow screen); the smallest width each had before is kept for the label's way back into the box. */
void letTextsNarrow(QWidget * texts) {
	for (QLabel * label : texts->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
		if (label->property(MINIMUM_WIDTH_PROPERTY).isValid())
			continue;
		label->setProperty(MINIMUM_WIDTH_PROPERTY, label->minimumWidth());
		// (a smallest width of 0 is none: the label's own hint would count again)
		label->setMinimumWidth(1);
	}
}

/*! Gives the label the smallest width it had before it went into the scroll area. */
void restoreMinimumWidth(QLabel * label) {
	const QVariant width = label->property(MINIMUM_WIDTH_PROPERTY);
	if (!width.isValid())
		return;
	label->setMinimumWidth(width.toInt());
	label->setProperty(MINIMUM_WIDTH_PROPERTY, QVariant());
}

/*! The available area of the screen the window is on (or will be shown on); empty without screen. */
QRect availableArea(QWidget * window) {
	QScreen * screen = window->windowHandle() != nullptr ? window->windowHandle()->screen() : nullptr;
	if (screen == nullptr && window->parentWidget() != nullptr && window->parentWidget()->window()->windowHandle() != nullptr)
		screen = window->parentWidget()->window()->windowHandle()->screen();
	if (screen == nullptr)
		screen = QGuiApplication::screenAt(window->geometry().center());
	if (screen == nullptr)
		screen = QGuiApplication::primaryScreen();
	return screen != nullptr ? screen->availableGeometry() : QRect();
}

/*! True when the item holds a push button or a button box (and so belongs to a button row). */
bool holdsButtons(QLayoutItem * item) {
	if (QWidget * w = item->widget())
		return qobject_cast<QDialogButtonBox *>(w) != nullptr || qobject_cast<QPushButton *>(w) != nullptr
			|| !w->findChildren<QDialogButtonBox *>().isEmpty();
	if (QLayout * l = item->layout()) {
		for (int i = 0; i < l->count(); ++i)
			if (holdsButtons(l->itemAt(i)))
				return true;
	}
	return false;
}

const char * const WRAPPED_PROPERTY = "Panelo_screenFitWrapped";

const char * const MESSAGE_AREA_NAME = "Panelo_messageScrollArea";
const char * const FITTED_SIZE_PROPERTY = "Panelo_screenFitMessageSize";
const char * const SHOWN_TEXT_NAME = "Panelo_messageText";
const char * const SHOWN_INFORMATIVE_NAME = "Panelo_messageInformativeText";
const char * const REFIT_PENDING_PROPERTY = "Panelo_screenFitRefitPending";
const char * const SOURCE_TEXT_PROPERTY = "Panelo_screenFitSourceText";
const char * const CHECK_TEXT_PROPERTY = "Panelo_screenFitCheckBoxText";
const char * const CHECK_SHOWN_PROPERTY = "Panelo_screenFitCheckBoxShown";
const char * const CHECK_LAYOUT_PROPERTY = "Panelo_screenFitCheckBoxLayout";
const char * const CHECK_BESIDE_PROPERTY = "Panelo_screenFitCheckBoxBeside";
const char * const CHECK_TIP_PROPERTY = "Panelo_screenFitCheckBoxToolTip";
const char * const FITTED_FRAME_PROPERTY = "Panelo_screenFitFrame";
const char * const PLACES_PROPERTY = "Panelo_screenFitPlaces";
const char * const USER_PLACED_PROPERTY = "Panelo_screenFitUserPlaced";

/*! The zero-width space, a break opportunity that shows nothing. */
const QChar BREAK_HERE(0x200B);

/*! True for a no-break space (U+00A0, U+2007 figure space, U+202F narrow no-break space): white space that
	joins the words beside it, a line never breaks there. */
bool isNoBreakSpace(QChar c) {
	return c == QChar(0x00A0) || c == QChar(0x2007) || c == QChar(0x202F);
}

/*! True for a blank a line may break at (a space, a tab, a line break, a thin space and the like), not
	a no-break space. */
bool isBreakableBlank(QChar c) {
	return c.isSpace() && !isNoBreakSpace(c);
}

/*! The index of the ">" that ends the tag of a rich text that starts at start (its "<"): a ">" in
	a quoted attribute value (title="a>b") or in a comment ends none. The text's last index when the
	text ends first. */
int tagEnd(const QString & text, int start) {
	if (text.midRef(start, 4) == QLatin1String("<!--")) {
		const int close = text.indexOf(QLatin1String("-->"), start + 4);
		return close < 0 ? text.size() - 1 : close + 2;
	}
	QChar quote;
	QChar last;	// the last character outside a value that is no blank
	for (int i = start + 1; i < text.size(); ++i) {
		const QChar c = text[i];
		if (!quote.isNull()) {
			if (c == quote)
				quote = QChar();
		}
		else if ((c == '"' || c == '\'') && last == '=')
			quote = c;
		else if (c == '>')
			return i;
		if (quote.isNull() && !c.isSpace())
			last = c;
	}
	return text.size() - 1;
}

/*! The text with a break opportunity after each "/", "\", "_", "-", "." and no-break space (and at the
	latest every 20 characters, and before a character that would make the piece since the last one wider
	than width) of each word wider than width in the metrics' font, such as a path or a folder name
	without blanks, so that it wraps inside the label instead of running past its edge. A word ends at a
	blank a line may break at only: words joined by no-break spaces (a file name copied from a document
	title) are one word, kept whole where the line has room for them. A rich text
	keeps its tags (also those with a ">" in an attribute) and entities whole; a character of more than
	one code unit or code point (an emoji, a letter with combining accents) stays whole too. */
QString breakableWords(const QString & text, const QFontMetrics & metrics, int width, bool rich) {
	QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
	QString out;
	QStringList pieces;	// the characters (or entities) of the current word
	QStringList shownPieces;	// each as it shows
	QString shown;		// the word as it shows
	const auto endWord = [&]() {
		if (metrics.horizontalAdvance(shown) <= width)
			out += pieces.join(QString());
		else {
			int since = 0;
			QString line;	// what shows since the last break
			for (int p = 0; p < pieces.size(); ++p) {
				const QString & piece = pieces[p];
				const QChar c = piece.size() == 1 ? piece[0] : QChar();
				// (wide characters, such as emoji sequences a font draws one by one, break before 20; a no-break
				// space at the end of a line shows nothing, the break follows it)
				if (!line.isEmpty() && !isNoBreakSpace(c) && metrics.horizontalAdvance(line + shownPieces[p]) > width) {
					out += BREAK_HERE;
					since = 0;
					line.clear();
				}
				out += piece;
				line += shownPieces[p];
				if (++since >= 20 || c == '/' || c == '\\' || c == '_' || c == '-' || c == '.' || isNoBreakSpace(c)) {
					out += BREAK_HERE;
					since = 0;
					line.clear();
				}
			}
		}
		pieces.clear();
		shownPieces.clear();
		shown.clear();
	};
	for (int i = 0; i < text.size(); ++i) {
		const QChar c = text[i];
		if (rich && c == '<') {
			endWord();
			const int last = tagEnd(text, i);
			out += text.mid(i, last - i + 1);
			i = last;
		}
		else if (rich && c == '&' && text.indexOf(';', i) > i && text.indexOf(';', i) - i <= 10) {
			const int close = text.indexOf(';', i);
			pieces << text.mid(i, close - i + 1);
			shownPieces << QStringLiteral("M");
			shown += 'M';
			i = close;
		}
		else if (isBreakableBlank(c) || c == BREAK_HERE) {
			endWord();
			out += c;
		}
		else {
			// the whole character as it shows, up to the next blank, break or tag at most
			graphemes.setPosition(i);
			int end = graphemes.toNextBoundary();
			if (end < 0)
				end = text.size();
			int last = i + 1;
			while (last < end && !isBreakableBlank(text[last]) && text[last] != BREAK_HERE && !(rich && (text[last] == '<' || text[last] == '&')))
				++last;
			const QString character = text.mid(i, last - i);
			pieces << character;
			shownPieces << character;
			shown += character;
			i = last - 1;
		}
	}
	endWord();
	return out;
}

/*! The width the text needs on one line a paragraph. */
int naturalWidth(const QLabel & label, bool rich) {
	QTextDocument doc;
	doc.setDefaultFont(label.font());
	doc.setDocumentMargin(0);
	if (rich)
		doc.setHtml(label.text());
	else
		doc.setPlainText(label.text());
	return static_cast<int>(doc.idealWidth() + 0.5);
}

/*! Lets the label wrap its lines. Only a label that did not wrap them yet is changed: each change lays the box
	out anew, and the box's own sizing on a relayout sets another size, which the fit answers (a fit that changed a
	label that needed no change would never come to rest). */
void wrapLines(QLabel * label) {
	if (!label->wordWrap())
		label->setWordWrap(true);
}

/*! A text of a message box: the label of the box that holds it and the name of the label of our own
	that shows it with break opportunities. */
struct BoxText {
	const char *	m_source;
	const char *	m_own;
};
const BoxText MAIN_TEXT = { "qt_msgbox_label", SHOWN_TEXT_NAME };
const BoxText INFORMATIVE_TEXT = { "qt_msgbox_informativelabel", SHOWN_INFORMATIVE_NAME };

/*! A label of our own that shows the text of a label of the box (its source) with break opportunities. */
class ShownLabel : public QLabel {
public:
	ShownLabel(QLabel * source, QWidget * parent) : QLabel(parent), m_source(source) {}

	/*! The box's label whose text this one shows; nullptr once the box has deleted it. */
	QLabel * source() const { return m_source; }

private:
	QPointer<QLabel>	m_source;
};

/*! The scroll area the box's texts scroll in; nullptr when they do not. */
QScrollArea * messageArea(QMessageBox * box) {
	return box->findChild<QScrollArea *>(QString::fromLatin1(MESSAGE_AREA_NAME));
}

/*! The layout that holds the widget: the box's own, or that of the texts in the scroll area; nullptr when none does. */
QLayout * layoutHolding(QMessageBox * box, QWidget * widget) {
	if (box->layout() != nullptr && box->layout()->indexOf(widget) >= 0)
		return box->layout();
	QScrollArea * area = messageArea(box);
	QLayout * texts = area != nullptr && area->widget() != nullptr ? area->widget()->layout() : nullptr;
	return texts != nullptr && texts->indexOf(widget) >= 0 ? texts : nullptr;
}

/*! The box's label that holds the text now: the box keeps one for its text, but drops the one of
	its informative text when that is taken away (and makes a new one for a later text, while the
	old one waits to be deleted). nullptr when the box has no such text. */
QLabel * sourceLabel(QMessageBox * box, const BoxText & which) {
	const bool informative = &which == &INFORMATIVE_TEXT;
	const QString text = informative ? box->informativeText() : box->text();
	if (informative && text.isEmpty())
		return nullptr;
	const QList<QLabel *> labels = box->findChildren<QLabel *>(QString::fromLatin1(which.m_source));
	// (the one in the box's layout first: an old one may still lie in the scroll area)
	for (QLabel * label : labels)
		if (label->text() == text && box->layout() != nullptr && box->layout()->indexOf(label) >= 0)
			return label;
	for (QLabel * label : labels)
		if (label->text() == text && layoutHolding(box, label) != nullptr)
			return label;
	// (one the fit's label stands for)
	const ShownLabel * own = box->findChild<ShownLabel *>(QString::fromLatin1(which.m_own));
	if (own != nullptr && labels.contains(own->source()) && own->source()->text() == text)
		return own->source();
	for (int i = labels.size() - 1; i >= 0; --i)
		if (labels[i]->text() == text)
			return labels[i];
	return nullptr;
}

/*! The label that shows the text: our own once its words have break opportunities (the box's
	label keeps the program's text, which text(), informativeText() and Ctrl+C give), else the box's. */
QLabel * shownLabel(QMessageBox * box, const BoxText & which) {
	QLabel * own = box->findChild<ShownLabel *>(QString::fromLatin1(which.m_own));
	return own != nullptr ? own : sourceLabel(box, which);
}

/*! Removes our label of the text when the box no longer holds the label it stands for (the
	informative text taken away, or given anew after that). Returns true when it did. */
bool dropStaleLabel(QMessageBox * box, const BoxText & which) {
	ShownLabel * own = box->findChild<ShownLabel *>(QString::fromLatin1(which.m_own));
	if (own == nullptr || (own->source() != nullptr && own->source() == sourceLabel(box, which)))
		return false;
	if (QLayout * holder = layoutHolding(box, own))
		holder->removeWidget(own);
	own->hide();
	own->setObjectName(QString());
	own->deleteLater();
	box->layout()->invalidate();
	return true;
}

/*! True when a text of the box shows in a label of our own. */
bool showsOwnLabel(QMessageBox * box) {
	return box->findChild<QLabel *>(QString::fromLatin1(SHOWN_TEXT_NAME)) != nullptr
		|| box->findChild<QLabel *>(QString::fromLatin1(SHOWN_INFORMATIVE_NAME)) != nullptr;
}

/*! The box's texts as the fit last saw them. */
QString sourceTexts(QMessageBox * box) {
	return box->text() + QChar(0) + box->informativeText();
}

/*! While the box lives, a text copied (or selected) from its shown label reaches the clipboard
	without the break opportunities, as the program gave it. */
void copyWithoutBreaks(QMessageBox * box, QLabel * shown) {
	QClipboard * clipboard = QGuiApplication::clipboard();
	if (clipboard == nullptr)
		return;
	QPointer<QLabel> guard(shown);
	const auto clean = [clipboard, guard](QClipboard::Mode mode) {
		const QMimeData * data = clipboard->mimeData(mode);
		if (guard == nullptr || !guard->hasSelectedText() || data == nullptr || !data->text().contains(BREAK_HERE))
			return;
		QMimeData * cleaned = new QMimeData;
		cleaned->setText(QString(data->text()).remove(BREAK_HERE));
		if (data->hasHtml())
			cleaned->setHtml(QString(data->html()).remove(BREAK_HERE));
		clipboard->setMimeData(cleaned, mode);
	};
	QObject::connect(clipboard, &QClipboard::dataChanged, box, [clean]() { clean(QClipboard::Clipboard); });
	QObject::connect(clipboard, &QClipboard::selectionChanged, box, [clean]() { clean(QClipboard::Selection); });
}

/*! Shows the text with break opportunities in each word wider than width less the room the label
	does not get: in a label of our own that takes the place of the box's (and goes with it). Returns
	the label that shows the text; nullptr when the box has no such text. */
QLabel * showBreakableLabel(QMessageBox * box, int width, const BoxText & which) {
	QLabel * source = sourceLabel(box, which);
	QLabel * label = shownLabel(box, which);
	if (source == nullptr || label == nullptr || (label == source && !source->isVisibleTo(box)))
		return label;
	const bool rich = source->textFormat() == Qt::RichText
		|| (source->textFormat() == Qt::AutoText && Qt::mightBeRichText(source->text()));
	const int others = box->width() - label->contentsRect().width();
	const QString breakable = breakableWords(source->text(), label->fontMetrics(), width - others, rich);
	if (label == source) {
		if (breakable == source->text()) {
			// a label wider than its room (one the box left unwrapped) wraps
			if (!source->wordWrap() && source->sizeHint().width() > width - others) {
				source->setWordWrap(true);
				box->layout()->invalidate();
			}
			return label;
		}
		QLabel * own = new ShownLabel(source, box);
		own->setObjectName(QString::fromLatin1(which.m_own));
		own->setAlignment(source->alignment());
		own->setTextInteractionFlags(source->textInteractionFlags());
		own->setOpenExternalLinks(source->openExternalLinks());
		own->setContentsMargins(source->contentsMargins());
		own->setIndent(source->indent());
		own->setMargin(source->margin());
		own->setSizePolicy(source->sizePolicy());
		own->setFocusPolicy(source->focusPolicy());
		own->setFont(source->font());
		QLayout * holder = layoutHolding(box, source);
		if (holder != nullptr && holder != box->layout()) {
			// (the box's label goes back into the box: the scroll area may go)
			delete holder->replaceWidget(source, own);
			restoreMinimumWidth(source);
			source->setParent(box);
			if (holder->parentWidget() != nullptr)
				letTextsNarrow(holder->parentWidget());
		}
		else
			delete box->layout()->replaceWidget(source, own);
		source->hide();
		own->show();
		copyWithoutBreaks(box, own);
		// the box drops its informative label when the text is taken away: ours goes with it
		QObject::connect(source, &QObject::destroyed, own, [own]() {
			own->hide();
			own->deleteLater();
		});
		label = own;
	}
	else if (box->layout()->indexOf(source) >= 0) {
		// the box laid itself out anew (a text, details or a check box added) with its own label
		delete box->layout()->replaceWidget(source, label);
		source->hide();
		// (the layout measures the label it now holds)
		label->updateGeometry();
	}
	label->setTextFormat(rich ? Qt::RichText : Qt::PlainText);
	if (label->text() != breakable) {
		label->setText(breakable);
		box->layout()->invalidate();
	}
	wrapLines(label);
	return label;
}

/*! The box's check box when it shows in the box's layout; nullptr else (none, hidden, or not laid out yet). */
QCheckBox * shownCheckBox(QMessageBox * box) {
	QCheckBox * check = box->checkBox();
	if (check == nullptr || !check->isVisibleTo(box) || qobject_cast<QGridLayout *>(box->layout()) == nullptr
		|| box->layout()->indexOf(check) < 0)
	{
		return nullptr;
	}
	return check;
}

/*! The program's text of the check box: the one it shows, unless the fit showed it in lines (and the
	program gave it no new one since). */
QString checkBoxText(const QCheckBox & check) {
	const QVariant shown = check.property(CHECK_SHOWN_PROPERTY);
	if (shown.isValid() && shown.toString() == check.text())
		return check.property(CHECK_TEXT_PROPERTY).toString();
	return check.text();
}

/*! The width of the box but for the text of its check box: its margins and icon, the check box's
	indicator and spacing. */
int besideCheckBoxText(QMessageBox * box, QCheckBox & check) {
	QGridLayout * grid = static_cast<QGridLayout *>(box->layout());
	int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
	grid->getItemPosition(grid->indexOf(&check), &row, &column, &rowSpan, &columnSpan);
	grid->activate();
	// (the column of the icon and the margins lie before the check box's column, the right margin after it;
	// in a box narrower than its layout's smallest width, as one with the check box's text on one line, the
	// columns before it are squeezed: the room beside the text is the largest the layout has given)
	const int left = grid->cellRect(row, column).left();
	const int indicator = check.sizeHint().width() - check.fontMetrics().size(Qt::TextShowMnemonic, check.text()).width();
	int beside = left + grid->contentsMargins().right() + indicator;
	const QVariant layoutSeen = check.property(CHECK_LAYOUT_PROPERTY);
	if (layoutSeen.isValid() && layoutSeen.value<quintptr>() == reinterpret_cast<quintptr>(grid))
		beside = std::max(beside, check.property(CHECK_BESIDE_PROPERTY).toInt());
	check.setProperty(CHECK_LAYOUT_PROPERTY, QVariant::fromValue(reinterpret_cast<quintptr>(grid)));
	check.setProperty(CHECK_BESIDE_PROPERTY, beside);
	return beside;
}

/*! The width a box needs to show the program's text of its check box on one line a paragraph; 0 without
	a check box shown. */
int checkBoxWidth(QMessageBox * box) {
	QCheckBox * check = shownCheckBox(box);
	if (check == nullptr)
		return 0;
	// (with the little more room wrapCheckBox() measures its lines in)
	return besideCheckBoxText(box, *check) + check->fontMetrics().size(Qt::TextShowMnemonic, checkBoxText(*check)).width() + 2;
}

/*! Shows the text of the box's check box (which cannot wrap its text) in lines no wider than its room in a
	box width wide: broken at blanks, a word wider than the room (a long path) where it must. The check box
	shows the program's text on one line when it has room for it. A text of more lines than a quarter of the
	screen holds shows its first lines, the last one ending in an ellipsis, and the whole text as its tool tip:
	the box's texts keep their room and the buttons stay in view. */
void wrapCheckBox(QMessageBox * box, int width) {
	QCheckBox * check = shownCheckBox(box);
	if (check == nullptr)
		return;
	const QString text = checkBoxText(*check);
	const QFontMetrics metrics = check->fontMetrics();
	// (a line is measured a little narrower than the room: the layout's widths are rounded)
	const int room = std::max(8 * metrics.averageCharWidth(), width - besideCheckBoxText(box, *check) - 2);
	const int mostLines = std::max(2, availableArea(box).height() / 4 / std::max(1, metrics.lineSpacing()));
	QString shown;
	bool elided = false;
	if (metrics.size(Qt::TextShowMnemonic, text).width() <= room)
		shown = text;
	else {
		QStringList lines;
		QString rest;	// the text from the start of the last line kept on, on one line
		int paragraphStart = 0;
		for (const QString & paragraph : text.split('\n')) {
			QTextLayout layout(paragraph, check->font());
			QTextOption option;
			option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
			layout.setTextOption(option);
			layout.beginLayout();
			// (an empty paragraph gives one empty line)
			for (QTextLine line = layout.createLine(); line.isValid() && !elided; line = layout.createLine()) {
				line.setLineWidth(room);
				if (lines.size() == mostLines) {
					elided = true;
					break;
				}
				QString piece = paragraph.mid(line.textStart(), line.textLength());
				// (the blank a line ends at shows nothing: the line break takes its place)
				while (!piece.isEmpty() && piece.back().isSpace())
					piece.chop(1);
				lines << piece;
				rest = text.mid(paragraphStart + line.textStart());
			}
			layout.endLayout();
			if (elided)
				break;
			paragraphStart += paragraph.size() + 1;
		}
		if (elided)
			lines.back() = metrics.elidedText(rest.replace('\n', ' ') + QChar(0x2026), Qt::ElideRight, room);
		shown = lines.join('\n');
	}
	// the tool tip the fit gave goes when the whole text shows again; one of the program's stays
	const QVariant tip = check->property(CHECK_TIP_PROPERTY);
	if (elided && check->toolTip() != text && (check->toolTip().isEmpty() || (tip.isValid() && check->toolTip() == tip.toString()))) {
		check->setToolTip(text);
		check->setProperty(CHECK_TIP_PROPERTY, text);
	}
	else if (!elided && tip.isValid() && check->toolTip() == tip.toString()) {
		check->setToolTip(QString());
		check->setProperty(CHECK_TIP_PROPERTY, QVariant());
	}
	check->setProperty(CHECK_TEXT_PROPERTY, text);
	check->setProperty(CHECK_SHOWN_PROPERTY, shown);
	if (check->text() != shown) {
		check->setText(shown);
		box->layout()->invalidate();
	}
}

/*! Shows the box's text and its informative text with break opportunities (see
	showBreakableLabel()). Returns the label that shows the text. */
QLabel * showBreakableText(QMessageBox * box, int width) {
	showBreakableLabel(box, width, INFORMATIVE_TEXT);
	return showBreakableLabel(box, width, MAIN_TEXT);
}


/*! Puts the texts the scroll area holds back into the box's layout in the area's place (the
	informative text in the row below) and removes the area; after a relayout of the box (its new
	layout holds the box's own labels, the area lies outside it) the texts are left for
	showBreakableLabel() to put in place of the box's labels. */
void dropScrollArea(QMessageBox * box, QScrollArea * area) {
	QLayout * layout = box->layout();
	QWidget * held = area->widget();
	const int index = layout->indexOf(area);
	QList<QWidget *> shown;	// the texts the area shows, from the top (not one the box has dropped)
	if (held != nullptr && held->layout() != nullptr) {
		const QLabel * text = shownLabel(box, MAIN_TEXT);
		const QLabel * informative = shownLabel(box, INFORMATIVE_TEXT);
		for (int i = 0; i < held->layout()->count(); ++i) {
			QWidget * w = held->layout()->itemAt(i)->widget();
			if (w != nullptr && (w == text || w == informative))
				shown << w;
		}
	}
	// every label in the area (also a hidden one of the box's) goes back into the box: the area goes
	if (held != nullptr) {
		for (QLabel * label : held->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
			restoreMinimumWidth(label);
			label->setParent(box);
		}
	}
	if (index >= 0) {
		int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
		QGridLayout * grid = qobject_cast<QGridLayout *>(layout);
		if (grid != nullptr)
			grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
		for (int i = 0; i < shown.size(); ++i) {
			if (i == 0)
				delete layout->replaceWidget(area, shown[i]);
			else if (grid != nullptr)
				grid->addWidget(shown[i], row + i, column);
			else
				layout->addWidget(shown[i]);
		}
		layout->removeWidget(area);
	}
	for (QWidget * w : shown)
		w->show();
	area->hide();
	area->deleteLater();
	area->setObjectName(QString());
	layout->invalidate();
}


/*! Moves the box (its frame's top left corner) to place and remembers the place as one the box was given,
	not one the user chose. */
void placeBox(QWidget * box, const QPoint & place) {
	QVariantList places = box->property(PLACES_PROPERTY).toList();
	places.append(place);
	// (the window system's late answers name a few places asked for before at most)
	while (places.size() > 16)
		places.removeFirst();
	box->setProperty(PLACES_PROPERTY, places);
	box->move(place);
}

/*! Forgets the places the box was given and who chose them (a box shown anew). */
void forgetPlaces(QWidget * box) {
	box->setProperty(PLACES_PROPERTY, QVariant());
	box->setProperty(USER_PLACED_PROPERTY, QVariant());
}

/*! Remembers where the box stands as a place it was given (by the box itself, as it is shown). */
void rememberPlace(QWidget * box) {
	QVariantList places = box->property(PLACES_PROPERTY).toList();
	places.append(box->frameGeometry().topLeft());
	box->setProperty(PLACES_PROPERTY, places);
}

/*! True once the user has moved the shown box to a place of their own: it stands where neither the box nor
	the fit placed it (with its frame or, a frame told of late, without it). */
bool placedByUser(QWidget * box) {
	if (box->property(USER_PLACED_PROPERTY).toBool())
		return true;
	const QVariant given = box->property(PLACES_PROPERTY);
	if (!given.isValid() || !box->isVisible())
		return false;
	const QVariantList places = given.toList();
	if (places.contains(box->frameGeometry().topLeft()) || places.contains(box->geometry().topLeft()))
		return false;
	box->setProperty(USER_PLACED_PROPERTY, true);
	return true;
}

/*! Centres the box over the window it belongs to (or about its own centre without one); a box the user has
	moved keeps the place they chose (fitToScreen() keeps it on the screen). */
void centreOverWindow(QWidget * box) {
	if (placedByUser(box))
		return;
	const QSize frame = box->frameGeometry().size() - box->geometry().size();
	const QWidget * over = box->parentWidget() != nullptr ? box->parentWidget()->window() : nullptr;
	const QPoint centre = over != nullptr && over->isVisible() ? over->frameGeometry().center() : box->frameGeometry().center();
	placeBox(box, QPoint(centre.x() - (box->width() + frame.width()) / 2, centre.y() - (box->height() + frame.height()) / 2));
}

/*! Holds a shown message box, whose text is wrapped to the box's own limits (they know neither
	the frame of the window nor the screen the box is on, and on a screen of 1024 pixels the box
	takes its whole width), to the available area of its screen, centred over its parent: a wider
	box is narrowed, a taller one widened so that its text takes fewer lines (one taller than three
	quarters of the screen as far as its lines need where the screen has room), and a text that is
	taller than the screen even then scrolls in the box above its buttons. A word wider than the
	text's room (a long path) is given break opportunities. The box sets its size anew on each
	relayout: it is fitted again then. */
void fitMessageBox(QMessageBox * box) {
	const QRect available = availableArea(box);
	QLayout * layout = box->layout();
	if (available.isEmpty() || layout == nullptr)
		return;
	// the text the box was fitted to last
	const QString texts = sourceTexts(box);
	const QVariant fittedText = box->property(SOURCE_TEXT_PROPERTY);
	const bool newText = fittedText.isValid() && fittedText.toString() != texts;
	box->setProperty(SOURCE_TEXT_PROPERTY, texts);
	const QSize frame = box->frameGeometry().size() - box->geometry().size();
	box->setProperty(FITTED_FRAME_PROPERTY, frame);
	const QSize room = available.size() - frame;
	const QSize before = box->size();
	// the fit's label of a text the box dropped goes with it
	const bool dropped = dropStaleLabel(box, INFORMATIVE_TEXT) | dropStaleLabel(box, MAIN_TEXT);
	QScrollArea * area = messageArea(box);
	if (area != nullptr && (newText || dropped || layout->indexOf(area) < 0)) {
		// a new text, or the box laid itself out anew (an icon, a check box, an informative text or details
		// given) and left the area out: the text takes its place in the layout again and is fitted anew
		dropScrollArea(box, area);
		area = nullptr;
	}
	if (area != nullptr) {
		// the text scrolls already: the box keeps the size it was given (the box's own sizing knows no scroll area)
		const QSize given = box->property(FITTED_SIZE_PROPERTY).toSize();
		if (QLabel * label = showBreakableText(box, given.isValid() ? std::min(given.width(), room.width()) : room.width()))
			wrapLines(label);
		if (area->widget() != nullptr)
			letTextsNarrow(area->widget());
		const QSize fitted = box->property(FITTED_SIZE_PROPERTY).toSize().boundedTo(room);
		wrapCheckBox(box, fitted.isValid() ? fitted.width() : std::min(box->width(), room.width()));
		if (fitted.isValid() && fitted != box->size())
			box->setFixedSize(fitted);
	}
	else {
		if (newText) {
			// a new text: the box's own sizing measures its label, which may no longer be the one shown;
			// the box takes half the screen's width (as the box does for a long text) or more, and the
			// height of its text
			const int width = std::min(room.width(), std::max(box->width(), std::min(available.width() / 2, 500)));
			showBreakableText(box, width);
			layout->invalidate();
			box->setFixedSize(width, layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalMinimumSize().height());
		}
		layout->activate();
		int width = std::min(box->width(), room.width());
		if (showsOwnLabel(box)) {
			// the box's own sizing measures its hidden labels, not ours, and makes the box as narrow as our
			// labels' longest piece: the box keeps the width it was fitted to, half the screen's at least
			const int fitted = box->property(FITTED_SIZE_PROPERTY).toSize().width();
			width = std::min(room.width(), std::max({ width, fitted, std::min(available.width() / 2, 500) }));
		}
		// the label's text has the box's width less that of its icon and margins
		QLabel * label = showBreakableText(box, width);
		const auto heightFor = [layout](int w) {
			return layout->hasHeightForWidth() ? layout->totalHeightForWidth(w) : layout->totalMinimumSize().height();
		};
		// a box taller than this whose text's lines wrap is widened where the screen has room
		const int tall = room.height() * 3 / 4;
		const auto rich = [](const QLabel & l) {
			return l.textFormat() == Qt::RichText || (l.textFormat() == Qt::AutoText && Qt::mightBeRichText(l.text()));
		};
		// the box is as wide as its check box's text needs on one line, where the screen has room (else the
		// text shows in lines)
		const int checkLine = checkBoxWidth(box);
		const int checkWidth = std::min(room.width(), checkLine);
		// a box that fits and whose texts are shown as the box laid them out is left as it is
		if (width == box->width() && box->height() <= room.height() && !box->property(FITTED_SIZE_PROPERTY).isValid()
			&& heightFor(width) == box->height() && box->height() <= tall && checkLine <= width)
		{
			return;
		}
		width = std::max(width, checkWidth);
		wrapCheckBox(box, width);
		if (heightFor(width) > room.height()) {
			// the narrowest width (up to the screen's) at which the text's lines fit the screen's height
			int low = width;
			int high = room.width();
			if (heightFor(high) <= room.height()) {
				while (high - low > 1) {
					const int middle = (low + high) / 2;
					if (heightFor(middle) <= room.height())
						high = middle;
					else
						low = middle;
				}
				width = high;
			}
			else if (label != nullptr && qobject_cast<QGridLayout *>(layout) != nullptr) {
				// even as wide as the screen the texts are taller: they scroll together (downwards only) above
				// the buttons, in a box as wide as their longest line
				const int others = box->width() - label->contentsRect().width();
				// (the box shows a label it has just laid out once the events under way are done; one the fit
				// hid stays hidden)
				QLabel * informative = shownLabel(box, INFORMATIVE_TEXT);
				if (informative != nullptr && (layout->indexOf(informative) < 0
					|| (informative->testAttribute(Qt::WA_WState_ExplicitShowHide) && informative->isHidden())))
					informative = nullptr;
				int natural = naturalWidth(*label, rich(*label));
				if (informative != nullptr)
					natural = std::max(natural, naturalWidth(*informative, rich(*informative)));
				area = new ContentSizedScrollArea(box);
				area->setObjectName(QString::fromLatin1(MESSAGE_AREA_NAME));
				area->setFrameShape(QFrame::NoFrame);
				area->setWidgetResizable(true);
				area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
				const int bar = area->verticalScrollBar()->sizeHint().width();
				width = std::min(room.width(), std::max(width, natural + others + bar + label->fontMetrics().averageCharWidth()));
				QWidget * texts = new TextColumn;
				QVBoxLayout * column = new QVBoxLayout(texts);
				column->setContentsMargins(0, 0, 0, 0);
				column->setSpacing(std::max(0, static_cast<QGridLayout *>(layout)->verticalSpacing()));
				delete layout->replaceWidget(label, area);
				column->addWidget(label);
				label->setWordWrap(true);
				if (informative != nullptr) {
					layout->removeWidget(informative);
					column->addWidget(informative);
					informative->show();
				}
				column->addStretch(1);
				area->setWidget(texts);
				letTextsNarrow(texts);
				area->viewport()->setAutoFillBackground(false);
				texts->setAutoFillBackground(false);
				label->setAutoFillBackground(false);
				area->show();
				wrapCheckBox(box, width);
				box->setFixedSize(width, room.height());
			}
		}
		else if (heightFor(width) > tall && label != nullptr) {
			// tall on a screen with room beside it (a wide one): as wide as the text's lines need to take
			// no more rows than they are lines, at most as wide as the box's own limit for a long word (the
			// screen's width on a small screen, else 480 pixels less, 1000 at most: a long name wraps still)
			const int others = box->width() - label->contentsRect().width();
			const int limit = available.width() <= 1024 ? room.width() : std::min({ room.width(), available.width() - 480, 1000 });
			const int widest = std::min(limit, naturalWidth(*label, rich(*label)) + others + label->fontMetrics().averageCharWidth());
			const int lowest = heightFor(widest);
			if (widest > width && lowest < heightFor(width)) {
				// the narrowest width at which the text takes no more lines than at the widest (a line wrapped
				// in a box that could hold it whole would look cut short)
				int low = width;
				int high = widest;
				while (high - low > 1) {
					const int middle = (low + high) / 2;
					if (heightFor(middle) <= lowest)
						high = middle;
					else
						low = middle;
				}
				width = high;
			}
		}
		if (area == nullptr) {
			wrapCheckBox(box, width);
			box->setFixedSize(width, std::min(heightFor(width), room.height()));
		}
		box->setProperty(FITTED_SIZE_PROPERTY, box->size());
	}
	layout->activate();
	if (box->size() != before)
		centreOverWindow(box);
}

/*! Fits the box again (and centres it anew) once the events under way are done, once however often
	it is asked for meanwhile. */
void refitLater(QMessageBox * box) {
	if (box->property(REFIT_PENDING_PROPERTY).toBool())
		return;
	box->setProperty(REFIT_PENDING_PROPERTY, true);
	QPointer<QMessageBox> guard(box);
	QTimer::singleShot(0, box, [guard]() {
		if (guard == nullptr)
			return;
		if (guard->isVisible()) {
			fitMessageBox(guard);
			centreOverWindow(guard);
			fitToScreen(guard);
		}
		guard->setProperty(REFIT_PENDING_PROPERTY, QVariant());
	});
}


/*! Fits the box again once the events under way are done when the frame the window manager gives it is
	not the one it was fitted with (a window manager tells of the frame after the box is shown, late on a busy
	machine): the box and its frame then fit the screen together. */
void refitForNewFrame(QMessageBox * box) {
	const QVariant fitted = box->property(FITTED_FRAME_PROPERTY);
	if (fitted.isValid() && fitted.toSize() != box->frameGeometry().size() - box->geometry().size())
		refitLater(box);
}


/*! Fits each window as it is shown. */
class ScreenFitFilter : public QObject {
public:
	explicit ScreenFitFilter(QObject * parent) : QObject(parent) {}

	bool eventFilter(QObject * watched, QEvent * event) override {
		if (event->type() == QEvent::LayoutRequest) {
			// a message box sets its own size anew on each relayout (a text or font that changes): the
			// box's sizing runs first, then the fit
			QMessageBox * box = qobject_cast<QMessageBox *>(watched);
			if (box == nullptr || !box->isVisible())
				return false;
			const QSize before = box->size();
			static_cast<QObject *>(box)->event(event);
			fitMessageBox(box);
			if (box->size() != before)
				centreOverWindow(box);
			fitToScreen(box);
			QCoreApplication::removePostedEvents(box, QEvent::LayoutRequest);
			return true;
		}
		if (event->type() == QEvent::Resize) {
			// a box also sizes itself without a relayout (its details shown or hidden, a new text): once
			// that is done, it is fitted again and centred anew
			QMessageBox * box = qobject_cast<QMessageBox *>(watched);
			if (box == nullptr || !box->isVisible())
				return false;
			const QSize fitted = box->property(FITTED_SIZE_PROPERTY).toSize();
			if (fitted.isValid() && box->size() != fitted && box->minimumSize() == fitted && box->maximumSize() == fitted) {
				// the window system tells of a size (and place) the box asked for before it was fitted (its
				// answers come late on a busy machine), one beyond the screen: the box takes its fitted size
				// back at once and stays on the screen, and is centred anew once the events under way are done
				const QRect available = availableArea(box);
				if (box->width() > available.width() || box->height() > available.height()) {
					box->resize(fitted);
					fitToScreen(box);
					refitLater(box);
					return false;
				}
			}
			if (box->size() != fitted)
				refitLater(box);
			refitForNewFrame(box);
			return false;
		}
		if (event->type() == QEvent::ParentChange) {
			// a label of the texts in the scroll area the box takes back into its own layout (laid out anew) has
			// its smallest width back before the box measures it
			QLabel * label = qobject_cast<QLabel *>(watched);
			if (label != nullptr && qobject_cast<QMessageBox *>(label->parentWidget()) != nullptr)
				restoreMinimumWidth(label);
			return false;
		}
		if (event->type() == QEvent::Move) {
			// the window system may place a box beyond the screen (an answer to a place asked for before the box
			// was fitted, late on a busy machine): it is moved back onto the screen; a frame told of since the
			// fit is fitted to
			QMessageBox * box = qobject_cast<QMessageBox *>(watched);
			if (box != nullptr && box->isVisible()) {
				const QRect available = availableArea(box);
				if (!available.isEmpty() && !available.contains(box->frameGeometry()))
					fitToScreen(box);
				refitForNewFrame(box);
			}
			return false;
		}
		if (event->type() == QEvent::Expose) {
			// a window manager that frames a shown box maps it anew in its frame, which need neither move
			// nor resize it nor activate it (a box that is not modal, while another one is)
			QWindow * window = qobject_cast<QWindow *>(watched);
			if (window != nullptr && window->isVisible()) {
				for (QWidget * top : QApplication::topLevelWidgets()) {
					QMessageBox * box = qobject_cast<QMessageBox *>(top);
					if (box != nullptr && box->windowHandle() == window && box->isVisible()) {
						refitForNewFrame(box);
						break;
					}
				}
			}
			return false;
		}
		if (event->type() == QEvent::WindowActivate) {
			// a window manager activates a box once it has framed it (a frame it tells of after the box's
			// show, which need move no window)
			QMessageBox * box = qobject_cast<QMessageBox *>(watched);
			if (box != nullptr && box->isVisible())
				refitForNewFrame(box);
			return false;
		}
		if (event->type() == QEvent::ChildAdded) {
			// a box lays itself out anew in a new layout (an icon, a check box, an informative text or
			// details given), which holds its own labels, not the fit's, and may keep the box's size
			QMessageBox * box = qobject_cast<QMessageBox *>(watched);
			if (box != nullptr && box->isVisible() && qobject_cast<QLayout *>(static_cast<QChildEvent *>(event)->child()) != nullptr)
				refitLater(box);
			return false;
		}
		if ((event->type() != QEvent::Show && event->type() != QEvent::ShowToParent) || !watched->isWidgetType())
			return false;
		QWidget * w = static_cast<QWidget *>(watched);
		if (!w->isWindow())
			return false;
		const Qt::WindowType type = w->windowType();
		if (type != Qt::Window && type != Qt::Dialog && type != Qt::Sheet)
			return false;
		// A message box wraps its text and takes its size and place in its own show event, after
		// this one: it is measured once it is shown (its text unwrapped would ask for a box as
		// wide as its longest line, and its content would be moved into a scroll area).
		QMessageBox * box = qobject_cast<QMessageBox *>(w);
		if ((box != nullptr) != (event->type() == QEvent::ShowToParent))
			return false;
		if (box != nullptr) {
			// (where the box placed itself is its own place, not the user's)
			forgetPlaces(box);
			rememberPlace(box);
			fitMessageBox(box);
		}
		else
			scrollContentToFit(w);
		fitToScreen(w);
		// a dialog places itself after its show event (centred on its parent): held once more then
		QPointer<QWidget> guard(w);
		QTimer::singleShot(0, w, [guard]() {
			if (guard != nullptr && guard->isVisible())
				fitToScreen(guard);
		});
		return false;
	}
};

} // namespace


QScrollArea * wrapInScrollArea(QWidget * widget) {
	QLayout * layout = widget != nullptr ? widget->layout() : nullptr;
	if (layout == nullptr)
		return nullptr;
	QWidget * content = new QWidget;
	content->setObjectName(widget->objectName() + "_scrollContent");
	// setLayout() takes the layout from its widget and moves the widgets it holds along
	content->setLayout(layout);
	ContentSizedScrollArea * area = new ContentSizedScrollArea(widget);
	area->setObjectName(widget->objectName() + "_scrollArea");
	area->setFrameShape(QFrame::NoFrame);
	area->setWidgetResizable(true);
	area->setWidget(content);
	content->setAutoFillBackground(false);
	area->viewport()->setAutoFillBackground(false);
	QVBoxLayout * outer = new QVBoxLayout(widget);
	outer->setContentsMargins(0, 0, 0, 0);
	outer->addWidget(area);
	return area;
}


QScrollArea * scrollAreaAround(QWidget * widget) {
	QWidget * parent = widget != nullptr ? widget->parentWidget() : nullptr;
	if (parent == nullptr)
		return nullptr;
	ContentSizedScrollArea * area = new ContentSizedScrollArea(nullptr);
	area->setObjectName(widget->objectName() + "_scrollArea");
	area->setFrameShape(QFrame::NoFrame);
	area->setWidgetResizable(true);
	if (QDockWidget * dock = qobject_cast<QDockWidget *>(parent)) {
		if (dock->widget() != widget) {
			delete area;
			return nullptr;
		}
		dock->setWidget(area);
	}
	else if (QSplitter * splitter = qobject_cast<QSplitter *>(parent)) {
		const int index = splitter->indexOf(widget);
		const bool collapsible = index >= 0 && splitter->isCollapsible(index);
		splitter->insertWidget(index, area);
		splitter->setCollapsible(index, collapsible);
	}
	else {
		QLayoutItem * replaced = parent->layout() != nullptr ? parent->layout()->replaceWidget(widget, area) : nullptr;
		if (replaced == nullptr) {
			delete area;
			return nullptr;
		}
		delete replaced;
	}
	area->setWidget(widget);
	return area;
}


void fitToScreen(QWidget * window) {
	if (window == nullptr)
		return;
	const QRect available = availableArea(window);
	if (available.isEmpty())
		return;
	// the frame a window manager adds (none without one)
	const QSize frame = window->frameGeometry().size() - window->geometry().size();
	const QSize room = available.size() - frame;
	const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSize());
	if (size != window->size())
		window->resize(size);
	const QRect g = window->frameGeometry();
	const int x = std::max(available.left(), std::min(g.x(), available.right() + 1 - g.width()));
	const int y = std::max(available.top(), std::min(g.y(), available.bottom() + 1 - g.height()));
	if (x != g.x() || y != g.y()) {
		// (a box the user moved partly off the screen keeps the place they chose as far as the screen allows)
		const bool userPlaced = placedByUser(window);
		placeBox(window, QPoint(x, y));
		if (userPlaced)
			window->setProperty(USER_PLACED_PROPERTY, true);
	}
}



bool scrollContentToFit(QWidget * window) {
	// dialogs only: a main window and an assistant arrange their parts themselves
	if (qobject_cast<QDialog *>(window) == nullptr || window->inherits("QWizard") || window->layout() == nullptr
		|| window->property(WRAPPED_PROPERTY).toBool())
	{
		return false;
	}
	const QRect available = availableArea(window);
	if (available.isEmpty())
		return false;
	const QSize frame = window->frameGeometry().size() - window->geometry().size();
	const QSize room = available.size() - frame;
	// a fixed smallest size beyond the screen gives way to it
	if (window->minimumWidth() > room.width() || window->minimumHeight() > room.height())
		window->setMinimumSize(window->minimumSize().boundedTo(room));
	const QSize minimum = window->minimumSizeHint();
	if (minimum.width() <= room.width() && minimum.height() <= room.height())
		return false;
	window->setProperty(WRAPPED_PROPERTY, true);

	// the bottom row of buttons (OK, Cancel, Close and the like) stays below the scroll area
	QLayout * layout = window->layout();
	const QMargins margins = layout->contentsMargins();
	std::vector<QLayoutItem *> buttonRow;
	if (QGridLayout * grid = qobject_cast<QGridLayout *>(layout)) {
		const int lastRow = grid->rowCount() - 1;
		bool buttons = false;
		for (int i = 0; i < grid->count(); ++i) {
			int row, column, rowSpan, columnSpan;
			grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
			if (row == lastRow && rowSpan == 1 && holdsButtons(grid->itemAt(i)))
				buttons = true;
		}
		if (buttons) {
			for (int i = grid->count() - 1; i >= 0; --i) {
				int row, column, rowSpan, columnSpan;
				grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
				if (row == lastRow && rowSpan == 1)
					buttonRow.insert(buttonRow.begin(), grid->takeAt(i));
			}
		}
	}
	else if (layout->count() > 1 && holdsButtons(layout->itemAt(layout->count() - 1))) {
		buttonRow.push_back(layout->takeAt(layout->count() - 1));
	}

	QScrollArea * area = wrapInScrollArea(window);
	if (area == nullptr)
		return false;
	QBoxLayout * outer = qobject_cast<QBoxLayout *>(window->layout());
	if (outer != nullptr && !buttonRow.empty()) {
		QHBoxLayout * row = new QHBoxLayout;
		row->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
		outer->addLayout(row);
		for (QLayoutItem * item : buttonRow) {
			if (QLayout * l = item->layout()) {
				l->setParent(nullptr);
				row->addLayout(l);
			}
			else if (QWidget * w = item->widget()) {
				row->addWidget(w);
				delete item;
			}
			else {
				row->addItem(item);
			}
		}
	}
	return true;
}


void installScreenFit(QCoreApplication * application) {
	const QString name = QStringLiteral("Panelo_ScreenFitFilter");
	if (application == nullptr || application->findChild<QObject *>(name, Qt::FindDirectChildrenOnly) != nullptr)
		return;
	ScreenFitFilter * filter = new ScreenFitFilter(application);
	filter->setObjectName(name);
	application->installEventFilter(filter);
}

} // namespace Panelo
