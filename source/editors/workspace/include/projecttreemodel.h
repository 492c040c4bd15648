#pragma once

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QStandardItemModel>
#include <QStringList>

#include <functional>
#include <memory>

// The items of the project tree: the project's name at the root, thirteen top-level
// nodes (keys 100 to 112) and below them the programs, SFC blocks, tables, axes,
// communication settings and expansion modules. Typed lists of the items let the
// view, the context menus and the main window find items of one kind directly.
class ProjectTreeModel : public QStandardItemModel
{
    Q_OBJECT
public:
    enum Role {
        ItemTypeRole = Qt::UserRole + 1,
        ClickActionRole = Qt::UserRole + 100,
        DoubleClickActionRole = Qt::UserRole + 101,
    };
    enum Kind {
        RootKind = 1,
        MainKind = 10100,
        SubroutineKind = 10101,
        InterruptKind = 10102,
        FunctionBlockKind = 10103,
        ExtensionKind = 10104,
    };
    enum Node {
        NewFeaturesNode = 100,
        ProgramBlockNode,
        SymbolTableNode,
        MonitorTableNode,
        BatchMonitorNode,
        CrossReferenceNode,
        SystemParameterNode,
        DataBlockNode,
        CamChartNode,
        AxisConfigNode,
        ModuleConfigNode,
        EtherCatNode,
        CommunicationNode,
    };
    struct NodeInfo
    {
        QString title;
        QString icon;
    };
    // What the item roles ClickActionRole / DoubleClickActionRole point to.
    using ItemAction = std::function<void(const QModelIndex &)>;

    explicit ProjectTreeModel(const QString &projectName);
    ~ProjectTreeModel() override;

    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    void retranslate();
    void setProjectTitle(const QString &name);
    QString projectTitle() const { return m_projectName; }
    void setMenuIndex(const QModelIndex &index) { m_menuIndex = index; }

    QStandardItem *rootItem() const { return m_rootItem; }
    QStandardItem *nodeItem(int key) const;
    QStandardItem *programBlockNode() const { return nodeItem(ProgramBlockNode); }
    QStandardItem *monitorTableNode() const { return nodeItem(MonitorTableNode); }
    QStandardItem *mainProgramItem() const;
    QStandardItem *functionBlockFolder() const { return m_functionBlockFolder; }
    QStandardItem *extensionModuleItem() const { return m_extensionModuleItem; }
    QStandardItem *ethernetPort1Item() const { return m_ethernetPort1Item; }
    QStandardItem *ipConfig1Item() const { return m_ipConfig1Item; }
    QStandardItem *tcpConfig1Item() const { return m_tcpConfig1Item; }
    QStandardItem *ethernetPort2Item() const { return m_ethernetPort2Item; }
    QStandardItem *ipConfig2Item() const { return m_ipConfig2Item; }
    QStandardItem *tcpConfig2Item() const { return m_tcpConfig2Item; }
    int sfcBlockCount() const { return m_sfcBlockItems.size(); }
    QList<QStandardItem *> subroutineItems() const { return m_subroutineItems; }
    QList<QStandardItem *> interruptItems() const { return m_interruptItems; }
    QList<QStandardItem *> functionBlockItems() const { return m_functionBlockItems; }
    QList<QStandardItem *> extensionItems() const { return m_extensionItems; }
    QList<QStandardItem *> sfcBlockItems() const { return m_sfcBlockItems; }
    QList<QStandardItem *> monitorTableItems() const { return m_monitorTableItems; }
    QList<QStandardItem *> symbolTableItems() const { return m_symbolTableItems; }
    QList<QStandardItem *> camTableItems() const { return m_camTableItems; }
    QList<QStandardItem *> axisItems() const { return m_axisItems; }
    QList<QStandardItem *> modbusRtuItems() const { return m_modbusRtuItems; }

    // Tables.
    bool addMonitorTableItem(const QString &name);
    bool addCamTableItem(const QString &name);
    void appendSymbolTableItems(const QStringList &names);
    bool insertSymbolTableItem(const QString &name);
    void renameCamTableItem(const QString &newName, const QString &oldName);
    void removeMonitorTableItem(const QModelIndex &index);
    void removeSymbolTableItem(const QModelIndex &index);
    void removeCamTableItem(const QModelIndex &index);
    void removeAllCamTableItems();
    bool addAxisItem(const QString &name);
    // The open project's model has modules to configure: the tree's Module Config node and
    // the Quick Button's Module Config offer the module dialog on the same models.
    static bool moduleConfigOffered();
    // Axis items: "Node:Axis_<n>(<Local |Remote ><Real|Imaginary> axis)", translated.
    static QString axisName(int number, bool real, const QString &locality = QString());
    // The number between the first "_" and the first "(" (0 when unreadable).
    static int axisNumber(const QString &name);
    bool appendAxisItem(const QString &name) { return addAxisItem(name); }
    bool insertAxisItem(int row, const QString &name);
    // Whether the context menu may remove the axis at the index: the four real axes (six
    // on a 60-point RZ50) stay. The menu and the axis dialog follow this one rule.
    bool isRemovableAxis(int index) const;
    // The context menu's removal: the real axes stay; on RZ60 the numbers behind the
    // removed axis close up.
    void removeAxisItem(int index);
    // Back to the default number of axes.
    void restoreAxisItems();
    // The axis dialog's answers: every axis by name, or trimmed / grown with imaginary
    // axes to count. Both return the number of axis items.
    int setAxisItems(const QStringList &names);
    int setAxisCount(int count);
    // After the project took another controller model (of the RZ50 family): the axes of
    // the old model (its type and point count given) are trimmed and renamed for the
    // new one.
    void rebuildAxisItems(const QString &oldPlcType, const QString &oldPointCount);
    // The expansion modules under their node as the project's database now holds them
    // (after something other than a module window wrote it).
    void reloadExtensionModules();

    // Programs and SFC blocks.
    void initProgramBlock();
    void initSfcBlocksFromProject();
    bool addProgramItem(int type, const QString &name);
    void syncProgramItems(const QStringList &names);
    void removeProgramItem(const QModelIndex &index);
    void removeAllExtensionItems();
    void removeAllSubroutineItems();
    void removeAllInterruptItems();
    void removeAllFunctionBlockItems();
    bool isMainLastProgram() const;
    bool isLastExtension(const QString &name) const;
    bool addSfcBlockItem(const QString &name, int number);
    void loadSfcBlocks(const QStringList &names);
    int nextSfcBlockNumber() const;
    void removeSfcBlock(const QModelIndex &index);
    void removeAllSfcBlocks();
    void resetProgramItems(const QStringList &blocks);

    // Default names for new programs; empty when every number is taken.
    QString nextSubroutineName() const;
    QString nextInterruptName() const;
    QString nextFunctionBlockName() const;
    QString nextExtensionName() const;

    void initModuleConfigForQVFromProject(QStandardItem *moduleConfigNode);

    // The action stored in a role of the item at index, or null.
    static ItemAction *itemAction(const QModelIndex &index, int role);

public slots:
    void checkRepeatName(int type, QString name, bool *repeat);
    void checkLegal(QString text, bool *legal);
    void onExtensionModuleModified(int type, int slot, QString name);

signals:
    void showMiddleWnd(QString title, int wndType, int programType = 0);

private:
    void initNodeTable();
    void initProjectTree();
    void initMonitorTables();
    void initSymbolTables();
    void initCamTables();
    void initAxes();
    void initCommunication();
    static QStringList axisPieces();
    void retextAxisItems();
    QStandardItem *makeItem(const QString &text, const QString &icon) const;
    void removeItemRow(QStandardItem *item);
    QStandardItem *makeModuleItem(const QString &name, int slot, const QString &title);
    QString ethernetTitle(int port) const;

    QString m_projectName;
    QStandardItem *m_rootItem = nullptr;
    QList<QStandardItem *> m_nodeItems;
    QMap<int, NodeInfo> m_nodeTable;
    QStandardItem *m_mainItem = nullptr;
    QList<QStandardItem *> m_subroutineItems;
    QList<QStandardItem *> m_interruptItems;
    QStandardItem *m_functionBlockFolder = nullptr;
    QList<QStandardItem *> m_functionBlockItems;
    QList<QStandardItem *> m_sfcBlockItems;
    QList<QStandardItem *> m_monitorTableItems;
    QList<QStandardItem *> m_modbusRtuItems;
    QList<QStandardItem *> m_extensionItems;
    QStandardItem *m_ethernetPort1Item = nullptr;
    QStandardItem *m_ipConfig1Item = nullptr;
    QStandardItem *m_tcpConfig1Item = nullptr;
    QStandardItem *m_ethernetPort2Item = nullptr;
    QStandardItem *m_ipConfig2Item = nullptr;
    QStandardItem *m_tcpConfig2Item = nullptr;
    QList<QStandardItem *> m_symbolTableItems;
    // The motion-control table the model adds itself: its name is the program's own
    // word and follows the language.
    QStandardItem *m_motionSymbolItem = nullptr;
    QList<QStandardItem *> m_camTableItems;
    QList<QStandardItem *> m_axisItems;
    // The pieces of the axis names in the language they were last given in.
    QStringList m_axisPieces;
    QModelIndex m_menuIndex;
    QStandardItem *m_extensionModuleItem = nullptr;
    QStandardItem *m_boardModuleItem = nullptr;
};
