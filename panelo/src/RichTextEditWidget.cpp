/*
 * A rich text editor with tool bars for editing, character format, alignment, lists and fonts.
 * User actions change the text through slots that merge a small format into the selection or the
 * current word. In the other direction, the text edit's signals for format and cursor changes
 * update the buttons and combo boxes. The two directions do not feed each other, because the slots
 * listen to signals that come from user input and not from changes made in code. The actions and
 * combo boxes must exist before the text edit's font or cursor changes.
 */
#include "Panelo/RichTextEditWidget.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMimeData>
#include <QTextCursor>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>

#include "Panelo/Dialogs.h"
#include "Panelo/SignalingTextEdit.h"

/*! Registers the library's resource images (a static library must do this itself). */
static void initPaneloResources() {
	// The macro does not work inside a namespace, so this function stands outside Panelo.
	Q_INIT_RESOURCE(Panelo);
}

namespace Panelo {

namespace {

// Takes the icon from the desktop's icon theme and falls back to the built-in image if the theme
// has none.
QIcon themeIcon(const char * themeName, const char * resource) {
	return QIcon::fromTheme(themeName, QIcon(resource));
}

QPixmap colorPixmap(const QColor & c) {
	QPixmap pix(16, 16);
	pix.fill(c);
	return pix;
}

} // namespace

RichTextEditWidget::RichTextEditWidget(QWidget * parent) :
	QWidget(parent)
{
	initPaneloResources();
	setWindowTitle(QCoreApplication::applicationName());

	m_textEdit = new SignalingTextEdit(this);
	// The connected handlers use actions and combo boxes that are created further below, so
	// nothing may change the text or the cursor before setupTextActions() has run.
	connect(m_textEdit, &QTextEdit::currentCharFormatChanged, this, &RichTextEditWidget::currentCharFormatChanged);
	connect(m_textEdit, &QTextEdit::cursorPositionChanged, this, &RichTextEditWidget::cursorPositionChanged);

	m_layout = new QVBoxLayout(this);
	m_layout->setContentsMargins(0, 0, 0, 0);
	m_layout->addWidget(m_textEdit);
	setupEditActions();
	setupTextActions();

	QFont textFont("Helvetica");
	textFont.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
	m_textEdit->setFont(textFont);
	// The signals report changes only, so the controls are set to the starting state by hand.
	fontChanged(m_textEdit->font());
	colorChanged(m_textEdit->textColor());
	alignmentChanged(m_textEdit->alignment());

	// These connections belong to the present document; giving the text edit another one would
	// require connecting again.
	connect(m_textEdit->document(), &QTextDocument::undoAvailable, m_actionUndo, &QAction::setEnabled);
	connect(m_textEdit->document(), &QTextDocument::redoAvailable, m_actionRedo, &QAction::setEnabled);
	m_actionUndo->setEnabled(m_textEdit->document()->isUndoAvailable());
	m_actionRedo->setEnabled(m_textEdit->document()->isRedoAvailable());
	m_actionCut->setEnabled(false);
	m_actionCopy->setEnabled(false);

	connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &RichTextEditWidget::clipboardDataChanged);
	// Paste is offered for clipboard content with text; an image alone leaves it disabled. The
	// clipboard may return no data object, hence the check.
	if (const QMimeData * md = QApplication::clipboard()->mimeData())
		m_actionPaste->setEnabled(md->hasText());

	m_textEdit->setFocus(Qt::OtherFocusReason);
	connect(m_textEdit, &SignalingTextEdit::editingFinished, this, &RichTextEditWidget::editingFinished);
}

// Inserts before the last layout item, which is the text edit. With the edit alone the count is 1
// and the bar goes to index 0; the next bar goes to index 1, below the first and still above the
// edit.
void RichTextEditWidget::addToolBarAboveEdit(QWidget * toolBar) {
	m_layout->insertWidget(m_layout->count() - 1, toolBar);
}

void RichTextEditWidget::setupEditActions() {
	QToolBar * tb = new QToolBar(this);
	tb->setWindowTitle(tr("Edit Actions"));
	addToolBarAboveEdit(tb);

	m_actionUndo = new QAction(themeIcon("edit-undo", ":/gfx/master/editundo.png"), tr("&Undo"), this);
	m_actionUndo->setShortcut(QKeySequence::Undo);
	connect(m_actionUndo, &QAction::triggered, this, &RichTextEditWidget::undo);
	tb->addAction(m_actionUndo);

	// The action member is a reference to the widget's own pointer, so the loop below stores the
	// new action directly in m_actionRedo and the others.
	struct Entry { QAction *& action; const char * theme; const char * resource; const char * text;
		QKeySequence::StandardKey key; void (RichTextEditWidget::*slot)(); };
	// QT_TR_NOOP only marks the texts for translation; tr() in the loop translates them.
	const Entry entries[] = {
		{ m_actionRedo, "edit-redo", ":/gfx/master/editredo.png", QT_TR_NOOP("&Redo"), QKeySequence::Redo,
		  &RichTextEditWidget::redo },
		{ m_actionCut, "edit-cut", ":/gfx/master/editcut.png", QT_TR_NOOP("Cu&t"), QKeySequence::Cut,
		  &RichTextEditWidget::cut },
		{ m_actionCopy, "edit-copy", ":/gfx/master/editcopy.png", QT_TR_NOOP("&Copy"), QKeySequence::Copy,
		  &RichTextEditWidget::copy },
		{ m_actionPaste, "edit-paste", ":/gfx/master/editpaste.png", QT_TR_NOOP("&Paste"), QKeySequence::Paste,
		  &RichTextEditWidget::paste },
	};
	for (const Entry & e : entries) {
		e.action = new QAction(themeIcon(e.theme, e.resource), tr(e.text), this);
		// On tool bars that show text beside icons, a low priority action appears without its
		// text.
		e.action->setPriority(QAction::LowPriority);
		e.action->setShortcut(e.key);
		connect(e.action, &QAction::triggered, this, e.slot);
		tb->addAction(e.action);
	}
}

void RichTextEditWidget::setupTextActions() {
	QToolBar * tb = new QToolBar(this);
	tb->setWindowTitle(tr("Format Actions"));
	addToolBarAboveEdit(tb);

	m_actionTextBold = new QAction(themeIcon("format-text-bold", ":/gfx/master/textbold.png"), tr("&Bold"), this);
	m_actionTextBold->setShortcut(Qt::CTRL + Qt::Key_B);
	m_actionTextBold->setPriority(QAction::LowPriority);
	// The action is shown in the style it applies, as are italic and underline below.
	QFont bold;
	bold.setBold(true);
	m_actionTextBold->setFont(bold);
	m_actionTextBold->setCheckable(true);
	connect(m_actionTextBold, &QAction::triggered, this, &RichTextEditWidget::textBold);
	tb->addAction(m_actionTextBold);

	m_actionTextItalic = new QAction(themeIcon("format-text-italic", ":/gfx/master/textitalic.png"), tr("&Italic"), this);
	m_actionTextItalic->setShortcut(Qt::CTRL + Qt::Key_I);
	m_actionTextItalic->setPriority(QAction::LowPriority);
	QFont italic;
	italic.setItalic(true);
	m_actionTextItalic->setFont(italic);
	m_actionTextItalic->setCheckable(true);
	connect(m_actionTextItalic, &QAction::triggered, this, &RichTextEditWidget::textItalic);
	tb->addAction(m_actionTextItalic);

	m_actionTextUnderline = new QAction(themeIcon("format-text-underline", ":/gfx/master/textunder.png"),
		tr("&Underline"), this);
	m_actionTextUnderline->setShortcut(Qt::CTRL + Qt::Key_U);
	m_actionTextUnderline->setPriority(QAction::LowPriority);
	QFont underline;
	underline.setUnderline(true);
	m_actionTextUnderline->setFont(underline);
	m_actionTextUnderline->setCheckable(true);
	connect(m_actionTextUnderline, &QAction::triggered, this, &RichTextEditWidget::textUnderline);
	tb->addAction(m_actionTextUnderline);

	// An action group is exclusive by default, so checking one alignment unchecks the previous
	// one.
	QActionGroup * grp = new QActionGroup(this);
	// The group emits triggered when the user picks an action, not on setChecked(), so
	// alignmentChanged() can check a button without changing the text.
	connect(grp, &QActionGroup::triggered, this, &RichTextEditWidget::textAlign);
	m_actionAlignLeft = new QAction(themeIcon("format-justify-left", ":/gfx/master/textleft.png"), tr("&Left"), grp);
	m_actionAlignLeft->setShortcut(Qt::CTRL + Qt::Key_L);
	m_actionAlignCenter = new QAction(themeIcon("format-justify-center", ":/gfx/master/textcenter.png"),
		tr("C&enter"), grp);
	m_actionAlignCenter->setShortcut(Qt::CTRL + Qt::Key_E);
	m_actionAlignRight = new QAction(themeIcon("format-justify-right", ":/gfx/master/textright.png"), tr("&Right"), grp);
	m_actionAlignRight->setShortcut(Qt::CTRL + Qt::Key_R);
	m_actionAlignJustify = new QAction(themeIcon("format-justify-fill", ":/gfx/master/textjustify.png"),
		tr("&Justify"), grp);
	m_actionAlignJustify->setShortcut(Qt::CTRL + Qt::Key_J);
	for (QAction * a : { m_actionAlignLeft, m_actionAlignCenter, m_actionAlignRight, m_actionAlignJustify }) {
		a->setCheckable(true);
		a->setPriority(QAction::LowPriority);
	}
	if (QApplication::isLeftToRight()) {
		grp->addAction(m_actionAlignLeft);
		grp->addAction(m_actionAlignCenter);
		grp->addAction(m_actionAlignRight);
	}
	else {
		grp->addAction(m_actionAlignRight);
		grp->addAction(m_actionAlignCenter);
		grp->addAction(m_actionAlignLeft);
	}
	grp->addAction(m_actionAlignJustify);
	tb->addActions(grp->actions());

	m_actionTextColor = new QAction(colorPixmap(Qt::black), tr("&Color..."), this);
	connect(m_actionTextColor, &QAction::triggered, this, &RichTextEditWidget::textColor);
	tb->addAction(m_actionTextColor);

	QToolBar * tb2 = new QToolBar(this);
	tb2->setWindowTitle(tr("Format Actions"));
	addToolBarAboveEdit(tb2);

	m_comboStyle = new QComboBox(tb2);
	tb2->addWidget(m_comboStyle);
	// The positions are the style indexes that textStyle() switches on; adding or moving an entry
	// means changing the cases there too.
	m_comboStyle->addItems(QStringList{ "No list", "Bullet List (Disc)", "Bullet List (Circle)",
		"Bullet List (Square)", "Ordered List (Decimal)", "Ordered List (Alpha lower)", "Ordered List (Alpha upper)",
		"Ordered List (Roman lower)", "Ordered List (Roman upper)" });
	// The activated signal comes from a choice by the user, unlike currentIndexChanged, which
	// would also fire on changes made in code.
	connect(m_comboStyle, QOverload<int>::of(&QComboBox::activated), this, &RichTextEditWidget::textStyle);

	m_comboFont = new QFontComboBox(tb2);
	tb2->addWidget(m_comboFont);
	// Likewise limited to the user's choice: fontChanged() sets this box and the size box without
	// reformatting the text.
	connect(m_comboFont, &QComboBox::textActivated, this, &RichTextEditWidget::textFamily);

	m_comboSize = new QComboBox(tb2);
	m_comboSize->setObjectName("comboSize");
	tb2->addWidget(m_comboSize);
	// Editable, so that sizes missing from the list can be typed; textSize() checks what was
	// entered.
	m_comboSize->setEditable(true);
	for (int size : QFontDatabase::standardSizes())
		m_comboSize->addItem(QString::number(size));
	m_comboSize->setCurrentIndex(QFontDatabase::standardSizes().indexOf(QApplication::font().pointSize()));
	connect(m_comboSize, &QComboBox::textActivated, this, &RichTextEditWidget::textSize);
}

// Returns what lies between the opening and the last closing body tag. Attributes on the body tag
// itself, such as a default font, are not part of the result.
QString RichTextEditWidget::htmlBody() const {
	QString html = m_textEdit->toHtml();
	const int htmlPos = html.indexOf("<html>");
	if (htmlPos != -1)
		html = html.mid(htmlPos);
	const int open = html.indexOf("<body");
	const int start = open == -1 ? -1 : html.indexOf(">", open);
	const int end = html.lastIndexOf("</body>");
	// a document without a complete body element has no body content
	if (start == -1 || end == -1 || end <= start)
		return QString();
	// Leaves out the bracket at start and the closing tag at end: with start 20 and end 25 the
	// four characters 21 to 24 are returned.
	return html.mid(start + 1, end - start - 1);
}

// Applies a format to the selection, or to the word at the cursor if nothing is selected. Merging
// changes just the properties set in the format, which is why the callers fill in a single one and
// leave the rest empty.
void RichTextEditWidget::mergeFormatOnWordOrSelection(const QTextCharFormat & format) {
	// This is a copy of the edit's cursor, so selecting the word here does not show as a selection
	// in the editor.
	QTextCursor cursor = m_textEdit->textCursor();
	if (!cursor.hasSelection())
		cursor.select(QTextCursor::WordUnderCursor);
	cursor.mergeCharFormat(format);
	// Also sets the format for the text typed next, which matters when there is no word at the
	// cursor.
	m_textEdit->mergeCurrentCharFormat(format);
}

void RichTextEditWidget::textBold() {
	QTextCharFormat fmt;
	// The action has already switched its state when triggered arrives, so isChecked() gives the
	// wanted new state.
	fmt.setFontWeight(m_actionTextBold->isChecked() ? QFont::Bold : QFont::Normal);
	mergeFormatOnWordOrSelection(fmt);
}

void RichTextEditWidget::textUnderline() {
	QTextCharFormat fmt;
	fmt.setFontUnderline(m_actionTextUnderline->isChecked());
	mergeFormatOnWordOrSelection(fmt);
}

void RichTextEditWidget::textItalic() {
	QTextCharFormat fmt;
	fmt.setFontItalic(m_actionTextItalic->isChecked());
	mergeFormatOnWordOrSelection(fmt);
}

void RichTextEditWidget::textFamily(const QString & f) {
	QTextCharFormat fmt;
	fmt.setFontFamily(f);
	mergeFormatOnWordOrSelection(fmt);
}

void RichTextEditWidget::textSize(const QString & p) {
	// Text that is no number converts to 0 and is ignored below. The conversion expects a decimal
	// point, so "10.5" is taken and "10,5" is not.
	const qreal pointSize = p.toDouble();
	// the largest size a font takes; "inf" and "nan" are none
	if (pointSize > 0 && pointSize <= 1638) {
		QTextCharFormat fmt;
		fmt.setFontPointSize(pointSize);
		mergeFormatOnWordOrSelection(fmt);
	}
}

// Index 0 takes the paragraph out of its list; the other indexes put it into a new list of the
// chosen style.
void RichTextEditWidget::textStyle(int styleIndex) {
	QTextCursor cursor = m_textEdit->textCursor();
	if (styleIndex == 0) {
		// merging a block format with object index -1 changes nothing (the index is cleared,
		// not set): the paragraph is taken out of its list directly
		if (QTextList * list = cursor.currentList())
			list->remove(cursor.block());
		QTextBlockFormat bfmt;
		bfmt.setObjectIndex(-1);
		cursor.mergeBlockFormat(bfmt);
		return;
	}
	// Covers index 1, the disc, and any index without a case below.
	QTextListFormat::Style style = QTextListFormat::ListDisc;
	switch (styleIndex) {
		case 2: style = QTextListFormat::ListCircle; break;
		case 3: style = QTextListFormat::ListSquare; break;
		case 4: style = QTextListFormat::ListDecimal; break;
		case 5: style = QTextListFormat::ListLowerAlpha; break;
		case 6: style = QTextListFormat::ListUpperAlpha; break;
		case 7: style = QTextListFormat::ListLowerRoman; break;
		case 8: style = QTextListFormat::ListUpperRoman; break;
		default: break;
	}
	// The edit block joins the following changes into a single undo step.
	cursor.beginEditBlock();
	QTextBlockFormat blockFmt = cursor.blockFormat();
	QTextListFormat listFmt;
	// Inside a list its format is kept, indent included, and the style alone is replaced.
	if (cursor.currentList() != nullptr) {
		listFmt = cursor.currentList()->format();
	}
	else {
		// The indent moves from the paragraph to the list, one level deeper, and is cleared on the
		// paragraph so that it does not count twice: a paragraph at indent 2 gives a list at 3 and
		// a paragraph at 0.
		listFmt.setIndent(blockFmt.indent() + 1);
		blockFmt.setIndent(0);
		cursor.setBlockFormat(blockFmt);
	}
	listFmt.setStyle(style);
	// Starts a new list instead of changing the old one, so items outside the cursor's selection
	// keep their style.
	cursor.createList(listFmt);
	cursor.endEditBlock();
}

void RichTextEditWidget::textColor() {
	const QColor col = Dialogs::getColor(m_textEdit->textColor(), this, QString(), QColorDialog::ColorDialogOptions());
	// An invalid colour means that none was chosen; text and icon stay as they are.
	if (!col.isValid())
		return;
	QTextCharFormat fmt;
	fmt.setForeground(col);
	mergeFormatOnWordOrSelection(fmt);
	colorChanged(col);
}

void RichTextEditWidget::textAlign(QAction * a) {
	if (a == m_actionAlignLeft)
		m_textEdit->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
	else if (a == m_actionAlignCenter)
		m_textEdit->setAlignment(Qt::AlignHCenter);
	else if (a == m_actionAlignRight)
		m_textEdit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
	else if (a == m_actionAlignJustify)
		m_textEdit->setAlignment(Qt::AlignJustify);
}

// Follows the format at the cursor. Text without a colour of its own has an empty brush, whose
// colour is black.
void RichTextEditWidget::currentCharFormatChanged(const QTextCharFormat & format) {
	fontChanged(format.font());
	colorChanged(format.foreground().color());
}

// Alignment belongs to the paragraph and not to the character format, so it is read again on
// cursor moves.
void RichTextEditWidget::cursorPositionChanged() {
	alignmentChanged(m_textEdit->alignment());
}

void RichTextEditWidget::clipboardDataChanged() {
	if (const QMimeData * md = QApplication::clipboard()->mimeData())
		m_actionPaste->setEnabled(md->hasText());
}

// Plain forwarders: the table in setupEditActions() needs member functions of this class without
// arguments.
void RichTextEditWidget::undo() { m_textEdit->undo(); }
void RichTextEditWidget::redo() { m_textEdit->redo(); }
void RichTextEditWidget::cut() { m_textEdit->cut(); }
void RichTextEditWidget::copy() { m_textEdit->copy(); }
void RichTextEditWidget::paste() { m_textEdit->paste(); }

void RichTextEditWidget::fontChanged(const QFont & f) {
	// QFontInfo gives the family that is really used, which may differ from the requested one. A
	// family or size missing from its box gives index -1, so nothing is selected there.
	m_comboFont->setCurrentIndex(m_comboFont->findText(QFontInfo(f).family(), Qt::MatchExactly | Qt::MatchCaseSensitive));
	m_comboSize->setCurrentIndex(m_comboSize->findText(QString::number(f.pointSize()),
		Qt::MatchExactly | Qt::MatchCaseSensitive));
	// Weights above medium count as bold, so a demi-bold font also checks the button. Setting the
	// check state does not emit triggered, so no format is written back.
	m_actionTextBold->setChecked(f.weight() > QFont::Medium);
	m_actionTextItalic->setChecked(f.style() != QFont::StyleNormal);
	m_actionTextUnderline->setChecked(f.underline());
}

void RichTextEditWidget::colorChanged(const QColor & c) {
	m_actionTextColor->setIcon(colorPixmap(c));
}

void RichTextEditWidget::alignmentChanged(Qt::Alignment a) {
	// Checking one action is enough, as the group unchecks the others. The value is tested bit by
	// bit because it may carry further flags such as AlignAbsolute.
	if (a & Qt::AlignLeft)
		m_actionAlignLeft->setChecked(true);
	else if (a & Qt::AlignHCenter)
		m_actionAlignCenter->setChecked(true);
	else if (a & Qt::AlignRight)
		m_actionAlignRight->setChecked(true);
	else if (a & Qt::AlignJustify)
		m_actionAlignJustify->setChecked(true);
}

} // namespace Panelo
