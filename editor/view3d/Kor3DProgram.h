#ifndef Kor3DProgramH
#define Kor3DProgramH

#include <memory>

#include <QString>
#include <QStringList>
#include <QVector>

class QOpenGLShaderProgram;

/*! A shader program of the 3D view: its two shader resources, its uniform names and, once created
	with a current GL context, the linked program and the uniform locations (in name order).
*/
class Kor3DProgram {
public:
	Kor3DProgram(const QString & vertexShader, const QString & fragmentShader, const QStringList & uniformNames);
	~Kor3DProgram();
	Kor3DProgram(Kor3DProgram &&);
	Kor3DProgram & operator=(Kor3DProgram &&);

	/*! Compiles and links the program. Failures are written as debug messages ("Vertex shader
		errors:", "Fragment shader errors:", "Shader linker errors:" with the log) and creation goes
		on; a program that did not link draws nothing. */
	void create();
	/*! Deletes the program (the context must be current). */
	void destroy();

	QOpenGLShaderProgram * program() const { return m_program.get(); }
	bool isLinked() const;
	/*! The location of the uniform with this index of the name list. */
	int uniform(int index) const { return m_uniformLocations.value(index, -1); }

	QString									m_vertexShaderPath;
	QString									m_fragmentShaderPath;
	QStringList								m_uniformNames;

private:
	std::unique_ptr<QOpenGLShaderProgram>	m_program;
	QVector<int>							m_uniformLocations;
};

#endif // Kor3DProgramH
