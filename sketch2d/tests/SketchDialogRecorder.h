#ifndef PLANO_SketchDialogRecorderH
#define PLANO_SketchDialogRecorderH

#include <functional>

#include <QDialog>
#include <QString>
#include <QStringList>

#include <PLANO/SketchDialogs.h>

/*! Replaces the sketch dialogs while it lives: file dialogs answer with the prepared names, message
	boxes are recorded, dialogs run through the prepared function (Rejected by default).
*/
class SketchDialogRecorder {
public:
	SketchDialogRecorder() {
		PLANO::SketchDialogs::Hooks & h = PLANO::SketchDialogs::hooks();
		h.getSaveFileName = [this](QWidget *, const QString & caption, const QString &, const QString & filter,
								   QString * selectedFilter) {
			m_captions << caption;
			m_filters << filter;
			if (selectedFilter != nullptr)
				*selectedFilter = m_selectedFilter;
			return m_fileName;
		};
		h.getOpenFileName = [this](QWidget *, const QString & caption, const QString &, const QString & filter) {
			m_captions << caption;
			m_filters << filter;
			return m_fileName;
		};
		h.warning = [this](QWidget *, const QString & title, const QString & text) {
			m_messages << title + "|" + text;
		};
		h.message = [this](QWidget *, const QString & text) { m_messages << text; };
		h.exec = [this](QDialog & dialog) { return m_exec ? m_exec(dialog) : int(QDialog::Rejected); };
	}
	~SketchDialogRecorder() { PLANO::SketchDialogs::restoreDefaults(); }

	QString							m_fileName;
	QString							m_selectedFilter;
	std::function<int(QDialog &)>	m_exec;
	QStringList						m_captions;
	QStringList						m_filters;
	QStringList						m_messages;
};

#endif // PLANO_SketchDialogRecorderH
