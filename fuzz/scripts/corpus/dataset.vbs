Sub Main
  x = Orders.field("ID")
  Orders.next
  Orders.DatabaseName = "x"
  showmessage Orders.eof & Report.CheckSQLParam
  Report.CheckSQLParam = True
End Sub
