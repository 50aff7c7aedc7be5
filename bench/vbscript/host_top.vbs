' A host object reached from the top level: a method and a read-write property.
Dim n, i
n = CLng(InputBox("n"))
For i = 1 To n
  Host.Add i Mod 10
  If Host.Value > 1000 Then
    Host.Value = Host.Value - 1000
  End If
Next
MsgBox Host.Value & " " & Host.Calls
