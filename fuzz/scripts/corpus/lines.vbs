Sub Main
  Days.Items.add "Wed"
  Days.Items.line(0) = Days.Items.line(1)
  showmessage Days.Items.linecount & Days.Items.text
End Sub
