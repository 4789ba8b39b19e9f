#include "users/frmclient.h"
#include "users/frmclientdetail.h"

#include "users_fixture.h"

namespace strovel {
namespace {

using test::Press;

class ClientTest : public test::UsersDbTest {
protected:
    ClientTest() {
        db.Execute("DELETE * FROM [Configurations]");
        for (const char* name : {"Studio B", "Dailies", "Dailies", "Archive"})
            db.Execute("INSERT INTO [Configurations] ([Device], [Name]) VALUES (0, ?)", {QString(name)});
    }

    // Scripts the editor: `fill` works its boxes, then OK is pressed.
    void EditorOK(std::function<void(frmClientDetail&)> fill) {
        windows.then("frmClientDetail", [fill](controls::Form& form) {
            auto& editor = static_cast<frmClientDetail&>(form);
            fill(editor);
            editor.btnOK.SetValue(true);
        });
    }
    QString StoredClient(const QString& name) {
        auto rs = db.OpenRecordset("SELECT * FROM [Clients] WHERE [Name] = ?", dao::dbOpenSnapshot, 0, {name});
        if (rs.Eof()) return QString();
        QStringList values;
        for (const char* field : {"Contact", "Address", "Phone", "Fax", "Comments", "Config Name"})
            values << rs[field].toString();
        return values.join("|");
    }
};

TEST_F(ClientTest, AddEditAndDeleteClientsOnTheUserDatabase) {
    frmClient list(ws, db);
    list.LoadForm();
    EXPECT_EQ(list.Caption(), "Clients");

    prompts.answerWindow("frmMsgDialog", Press(1, "There are no clients to delete"));
    list.DeleteRecord();

    // The first client: no client to copy a configuration from, so the first one stays chosen.
    EditorOK([](frmClientDetail& editor) {
        EXPECT_EQ(editor.Caption(), "Add Client");
        EXPECT_EQ(editor.cmbConfigName.ListCount(), 3); // distinct names, sorted
        EXPECT_EQ(editor.cmbConfigName.List(0), "Archive");
        EXPECT_EQ(editor.cmbConfigName.List(2), "Studio B");
        EXPECT_EQ(editor.cmbConfigName.Text(), "Archive");
        EXPECT_FALSE(editor.btnOK.Enabled());
        editor.txtName.SetText("Zeta Films");
        EXPECT_TRUE(editor.btnOK.Enabled());
        editor.cmbConfigName.SetText("Studio B");
        editor.txtContact.SetText("Ann");
        editor.txtAddress.SetText("1 Road\r\nTown");
        editor.txtPhone.SetText("555");
        editor.txtComments.SetText("night shifts");
    });
    list.AddRecord();
    EXPECT_EQ(StoredClient("Zeta Films"), "Ann|1 Road\r\nTown|555||night shifts|Studio B");

    // A new client starts with the configuration of the client selected in the list.
    EditorOK([](frmClientDetail& editor) {
        EXPECT_EQ(editor.cmbConfigName.Text(), "Studio B");
        editor.txtName.SetText("Alpha Post");
    });
    list.AddRecord();
    EXPECT_EQ(Count("CLIENTS"), 2);

    // The list is sorted by name once it is read again.
    frmClient reopened(ws, db);
    reopened.LoadForm();
    EXPECT_EQ(reopened.Clients()["Name"].toString(), "Alpha Post");
    controls::Grid& grid = reopened.tdgClients;
    ASSERT_EQ(grid.ColumnCount(), 5);
    EXPECT_EQ(grid.Columns(4).Caption(), "Default Configuration");
    EXPECT_EQ(grid.CellValue(0, 0).toString(), "Alpha Post");
    EXPECT_EQ(grid.CellValue(1, 4).toString(), "Studio B");

    // A client whose configuration no longer exists opens with none chosen and saves an empty name.
    db.Execute("UPDATE [Clients] SET [Config Name] = 'Gone' WHERE [Name] = 'Alpha Post'");
    frmClient list2(ws, db);
    list2.LoadForm();
    list2.Move(1500, 1200, 6000, 4500);
    EditorOK([](frmClientDetail& editor) {
        EXPECT_EQ(editor.Caption(), "Edit Client");
        // Centred over the client list.
        EXPECT_EQ(editor.Left(), 1500 + (6000 - editor.Width()) / 2);
        EXPECT_EQ(editor.Top(), 1200 + (4500 - editor.Height()) / 2);
        EXPECT_EQ(editor.txtName.Text(), "Alpha Post");
        EXPECT_EQ(editor.cmbConfigName.ListIndex(), -1);
        editor.txtFax.SetText("556");
    });
    list2.EditRecord();
    EXPECT_EQ(StoredClient("Alpha Post"), "|||556||");

    // Any client can be deleted after the question; Cancel keeps it. The grid has the focus afterwards.
    list2.Show();
    const auto deleteWith = [&](int button, const char* message) {
        list2.btnEdit.SetFocus();
        prompts.answerWindow("frmMsgDialog", Press(button, message));
        list2.DeleteRecord();
        EXPECT_EQ(list2.ActiveControl(), &list2.tdgClients) << message;
    };
    deleteWith(2, "Delete Client:  Alpha Post ?");
    EXPECT_EQ(Count("CLIENTS"), 2);
    deleteWith(1, "Delete Client:  Alpha Post ?");
    EXPECT_EQ(Count("CLIENTS"), 1);
    deleteWith(1, "Delete Client:  Zeta Films ?");
    EXPECT_EQ(Count("CLIENTS"), 0);
    deleteWith(1, "There are no clients to delete");
    EXPECT_TRUE(LogText().contains("I frmClient::SaveClient:"));
}

TEST_F(ClientTest, ColumnsAreKeptInTheUserIni) {
    {
        frmClient list(ws, db);
        list.LoadForm();
        list.tdgClients.Columns(2).SetVisible(false);
        list.tdgClients.Columns(4).SetWidth(3000);
        list.UnloadForm();
    }
    frmClient again(ws, db);
    again.LoadForm();
    EXPECT_FALSE(again.tdgClients.Columns(2).Visible());
    EXPECT_EQ(again.tdgClients.Columns(4).Width(), 3000);
    EXPECT_TRUE(ReadIni("Desktop", "ClientGrid_", "", gsUserIniFile).contains(";"));
}

TEST_F(ClientTest, NamesWithAnApostropheAreRefusedAndStoredNamesAreBound) {
    frmClient list(ws, db);
    list.LoadForm();
    windows.then("frmClientDetail", [this](controls::Form& form) {
        auto& editor = static_cast<frmClientDetail&>(form);
        editor.txtName.SetText("O'Brien Post");
        // Leaving the name box says so and puts the focus back.
        editor.txtName.SetFocus();
        prompts.answerWindow("frmMsgDialog", Press(1, "Client name may not contain apostrophe characters."));
        editor.txtContact.SetFocus();
        EXPECT_EQ(editor.ActiveControl(), &editor.txtName);
        // OK checks the name too.
        prompts.answerWindow("frmMsgDialog", Press(1, "Client name may not contain apostrophe characters."));
        editor.btnOK.SetValue(true);
        EXPECT_TRUE(editor.Visible());
        editor.btnCancel.SetValue(true);
    });
    list.AddRecord();
    EXPECT_EQ(Count("CLIENTS"), 0);

    // Quotes and SQL-looking text in other fields are stored as typed.
    EditorOK([](frmClientDetail& editor) {
        editor.txtName.SetText("Quote Co");
        editor.txtComments.SetText("it's \"fine\"'); DROP TABLE CLIENTS; --");
    });
    list.AddRecord();
    EXPECT_TRUE(StoredClient("Quote Co").endsWith("it's \"fine\"'); DROP TABLE CLIENTS; --|Archive"));
}

} // namespace
} // namespace strovel
